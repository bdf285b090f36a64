// The automation object base and its class factory.
//
// TAutoObject<TInterface> gives an object reference counting (aggregatable: with an outer object its
// IUnknown delegates, and its own non-delegating IUnknown is InnerUnknown()), IDispatch answered
// through the type information of its interface, ISupportErrorInfo and IProvideClassInfo. Each object
// counts itself with the server whose type library describes its interface, for DllCanUnloadNow.
#pragma once
#include "platform/ole/Com.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/TypeInfo.h"
#include "platform/ole/Variant.h"
#include "platform/vcl/ComServ.h"
#include "platform/vcl/SysUtils.h"
#include <atomic>
#include <string>

// The parts of an automation object that do not depend on its interface.
class TComObjectCore {
public:
    TComObjectCore(const TComObjectCore&) = delete;
    TComObjectCore& operator=(const TComObjectCore&) = delete;

    IUnknown* InnerUnknown() { return &FInner; }
    // Makes the object part of an outer object; called by the factory before anyone else sees it.
    void SetOuter(IUnknown* outer) { FOuter = outer; }

protected:
    explicit TComObjectCore(const IID& interfaceId);
    virtual ~TComObjectCore();

    virtual HRESULT InnerQueryInterface(REFIID riid, void** ppvObject) = 0;
    ULONG InnerAddRef() { return ++FRefCount; }
    ULONG InnerRelease();
    IUnknown* Outer() const { return FOuter; }
    const IID& InterfaceId() const { return FInterfaceId; }

    HRESULT DispatchTypeInfoCount(UINT* pctinfo) const;
    HRESULT DispatchTypeInfo(UINT iTInfo, ITypeInfo** ppTInfo) const;
    HRESULT DispatchIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const;
    HRESULT DispatchInvoke(void* instance, DISPID dispIdMember, REFIID riid, WORD wFlags,
                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                           UINT* puArgErr) const;
    HRESULT ClassInfo(ITypeInfo** info) const;

private:
    struct TInnerUnknown final : IUnknown {
        TComObjectCore* Owner = nullptr;
        HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
            return Owner->InnerQueryInterface(riid, ppvObject);
        }
        ULONG AddRef() override { return Owner->InnerAddRef(); }
        ULONG Release() override { return Owner->InnerRelease(); }
    };

    const IID FInterfaceId;
    std::atomic<ULONG> FRefCount{1};
    IUnknown* FOuter = nullptr;
    TInnerUnknown FInner;
    TComServer* FServer = nullptr;
    ITypeInfo* FTypeInfo = nullptr;
};

template <class TInterface>
class TAutoObject : public TInterface, public ISupportErrorInfo, public IProvideClassInfo, public TComObjectCore {
public:
    explicit TAutoObject(const IID& interfaceId) : TComObjectCore(interfaceId) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        return Outer() != nullptr ? Outer()->QueryInterface(riid, ppvObject) : InnerQueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return Outer() != nullptr ? Outer()->AddRef() : InnerAddRef(); }
    ULONG Release() override { return Outer() != nullptr ? Outer()->Release() : InnerRelease(); }

    HRESULT GetTypeInfoCount(UINT* pctinfo) override { return DispatchTypeInfoCount(pctinfo); }
    HRESULT GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override { return DispatchTypeInfo(iTInfo, ppTInfo); }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
        return DispatchIDsOfNames(riid, rgszNames, cNames, rgDispId);
    }
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
        return DispatchInvoke(static_cast<TInterface*>(this), dispIdMember, riid, wFlags, pDispParams, pVarResult,
                              pExcepInfo, puArgErr);
    }

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
        void* probe = nullptr;
        if (FAILED(QueryInterface(riid, &probe))) return S_FALSE;
        static_cast<IUnknown*>(probe)->Release();
        return S_OK;
    }
    HRESULT GetClassInfo(ITypeInfo** info) override { return ClassInfo(info); }

protected:
    ~TAutoObject() override = default;

    HRESULT InnerQueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        *ppvObject = nullptr;
        if (riid == IID_IUnknown) {
            // With an outer object, the object's own identity is its non-delegating IUnknown.
            *ppvObject = Outer() != nullptr ? InnerUnknown() : static_cast<IUnknown*>(static_cast<TInterface*>(this));
        } else if (riid == IID_IDispatch || riid == InterfaceId()) {
            *ppvObject = static_cast<TInterface*>(this);
        } else if (riid == IID_ISupportErrorInfo) {
            *ppvObject = static_cast<ISupportErrorInfo*>(this);
        } else if (riid == IID_IProvideClassInfo) {
            *ppvObject = static_cast<IProvideClassInfo*>(this);
        } else {
            return E_NOINTERFACE;
        }
        static_cast<IUnknown*>(*ppvObject)->AddRef();
        return S_OK;
    }
};

enum TClassInstancing { ciInternal, ciSingleInstance, ciMultiInstance };
enum TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth };

// Makes a new object of a class (reference count 1), as its core.
using TComObjectCreator = TComObjectCore* (*)();
template <class T>
TComObjectCore* CreateComObjectOf() {
    return new T();
}

// The class factory of one automation class. Made at the library's start-up; the constructor checks
// the class against the server's type library and fails with EOleError "Type information missing for
// class %s", "Incorrect type information for class %s" or "Dispatch interface missing from class %s"
// (filled with className).
class TComObjectFactory : public IClassFactory {
public:
    TComObjectFactory(TComServer& server, std::string className, TComObjectCreator create, REFCLSID clsid,
                      TClassInstancing instancing, TThreadingModel threadingModel);
    TComObjectFactory(const TComObjectFactory&) = delete;
    TComObjectFactory& operator=(const TComObjectFactory&) = delete;
    virtual ~TComObjectFactory();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    HRESULT LockServer(BOOL fLock) override;

    const CLSID& ClassId() const { return FClassId; }
    const std::string& ClassName() const { return FClassName; }     // from the type library: "Painter"
    const std::string& Description() const { return FDescription; }
    std::string ProgID() const;                                       // library name "." class name
    const IID& DispIntfId() const { return FDispIntfId; }
    // In process every request makes a new object whatever the instancing; it matters to out-of-process
    // servers only and is kept as the class was declared.
    TClassInstancing Instancing() const { return FInstancing; }
    // Writes or removes the class's registry entries; registering throws EOleRegistrationError
    // "Error creating system registry entry" at the first entry that cannot be written.
    void UpdateRegistry(bool registering) const;

private:
    TComServer& FServer;
    const std::string FImplementationName;
    const TComObjectCreator FCreate;
    const CLSID FClassId;
    const TClassInstancing FInstancing;
    const TThreadingModel FThreadingModel;
    std::string FClassName;
    std::string FDescription;
    IID FDispIntfId{};
    std::atomic<ULONG> FRefCount{0};
};

class TAutoObjectFactory : public TComObjectFactory {
public:
    using TComObjectFactory::TComObjectFactory;
};

class EOleRegistrationError : public EOleError {
public:
    using EOleError::EOleError;
};
