// A small IDispatch object for the host tests: it records every call and answers through a handler the
// test gives, so object calls are tested without the component.
#pragma once
#include "platform/ole/Bstr.h"
#include "platform/ole/Variant.h"
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vthost::testing {

struct RecordedCall {
    DISPID member;
    WORD flags;
    std::vector<VARTYPE> types;       // of the arguments as passed, first argument first
    std::vector<OleVariant> values;   // the arguments' values (looked through references), first first
    UINT namedCount;
    DISPID firstNamed;
};

class FakeDispatch final : public IDispatch {
public:
    // Called for each Invoke: `args` first argument first, as references to what the caller passed.
    using Handler = std::function<HRESULT(DISPID, WORD, std::vector<VARIANT*>& args, VARIANT* result, EXCEPINFO*)>;

    explicit FakeDispatch(std::map<std::string, DISPID> members, Handler handler = nullptr)
        : FMembers(std::move(members)), FHandler(std::move(handler)) {}

    std::vector<RecordedCall> calls;
    int nameLookups = 0;

    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++FReferences; }
    ULONG Release() override {
        const ULONG left = --FReferences;
        if (left == 0) delete this;
        return left;
    }
    ULONG References() const { return FReferences; }

    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }

    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        ++nameLookups;
        if (count != 1) return E_INVALIDARG;
        std::string name = Utf8FromUtf16(names[0]);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto found = FMembers.find(name);
        if (found == FMembers.end()) {
            ids[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = found->second;
        return S_OK;
    }

    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT*) override {
        RecordedCall call{member, flags, {}, {}, params->cNamedArgs,
                          params->cNamedArgs ? params->rgdispidNamedArgs[0] : 0};
        std::vector<VARIANT*> args;
        for (UINT i = params->cArgs; i-- > 0;) {
            VARIANT& arg = params->rgvarg[i];
            call.types.push_back(arg.vt);
            OleVariant copy;
            VariantCopyInd(&copy, &VariantTarget(arg));
            call.values.push_back(std::move(copy));
            args.push_back(arg.vt == (VT_BYREF | VT_VARIANT) ? arg.pvarVal : &arg);
        }
        calls.push_back(std::move(call));
        if (!FHandler) return S_OK;
        return FHandler(member, flags, args, result, exception);
    }

private:
    ~FakeDispatch() = default;
    std::map<std::string, DISPID> FMembers;
    Handler FHandler;
    std::atomic<ULONG> FReferences{1};
};

}  // namespace vthost::testing
