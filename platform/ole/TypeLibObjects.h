// The objects behind ITypeLib and ITypeInfo over a constant description (internal to the platform).
#pragma once
#include "platform/ole/TypeInfo.h"
#include <initializer_list>
#include <utility>
#include <vector>

class TTypeLibObject;

// A type information shares the reference count of its library: the library lives while any of its
// type informations is held.
class TTypeInfoObject final : public ITypeInfo {
public:
    // At most this many arguments per function (the result included); longer descriptions are refused.
    static constexpr size_t MaxParams = 32;

    TTypeInfoObject(TTypeLibObject& lib, UINT index, const TInterfaceDesc* interfaceDesc,
                    const TCoClassDesc* classDesc);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeAttr(TYPEATTR** attr) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) override;
    HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* refType) override;
    HRESULT GetRefTypeInfo(HREFTYPE refType, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;
    HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override;
    HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) override;
    void ReleaseTypeAttr(TYPEATTR* attr) override;
    void ReleaseFuncDesc(FUNCDESC* desc) override;

    // The function with the member identifier whose kind is one of kinds (INVOKEKIND bits), trying
    // the kinds in the order given; null when there is none.
    const TFuncDesc* FindFunc(MEMBERID memid, std::initializer_list<int> kinds) const;

private:
    // The function whose names and documentation stand for the member.
    const TFuncDesc* DocumentedFunc(MEMBERID memid) const;

    TTypeLibObject& FLib;
    const UINT FIndex;
    const TInterfaceDesc* const FInterface;
    const TCoClassDesc* const FClass;
    // Function indices by member identifier, sorted, for the calls' look-up.
    std::vector<std::pair<MEMBERID, uint16_t>> FByMember;
};
