// Error-information records: one object that is both written (ICreateErrorInfo) and read (IErrorInfo),
// and one pending record per thread.
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/Bstr.h"
#include <atomic>
#include <new>

namespace {

// Both interfaces share one reference count and one set of fields, so what is written through
// ICreateErrorInfo can be read at once through IErrorInfo.
class TErrorRecord final : public ICreateErrorInfo, public IErrorInfo {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        // The class inherits IUnknown twice, so a direct cast to it would be ambiguous. Answering
        // with the ICreateErrorInfo side each time also keeps the IUnknown pointer the same, which
        // COM callers rely on to compare objects.
        if (riid == IID_IUnknown || riid == IID_ICreateErrorInfo) {
            *ppvObject = static_cast<ICreateErrorInfo*>(this);
        } else if (riid == IID_IErrorInfo) {
            *ppvObject = static_cast<IErrorInfo*>(this);
        } else {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++FRefCount; }
    ULONG Release() override {
        // Kept in a local because the member no longer exists once the object has deleted itself.
        const ULONG count = --FRefCount;
        if (count == 0) delete this;
        return count;
    }

    HRESULT SetGUID(REFGUID guid) override {
        FGuid = guid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR source) override { return Store(FSource, source); }
    HRESULT SetDescription(LPOLESTR description) override { return Store(FDescription, description); }
    HRESULT SetHelpFile(LPOLESTR helpFile) override { return Store(FHelpFile, helpFile); }
    HRESULT SetHelpContext(DWORD helpContext) override {
        FHelpContext = helpContext;
        return S_OK;
    }

    HRESULT GetGUID(GUID* guid) override {
        if (guid == nullptr) return E_INVALIDARG;
        *guid = FGuid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return Load(FSource, source); }
    HRESULT GetDescription(BSTR* description) override { return Load(FDescription, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return Load(FHelpFile, helpFile); }
    HRESULT GetHelpContext(DWORD* helpContext) override {
        if (helpContext == nullptr) return E_INVALIDARG;
        *helpContext = FHelpContext;
        return S_OK;
    }

private:
    // Private, so a record cannot live on the stack or be deleted from outside; Release is the way
    // it ends.
    ~TErrorRecord() = default;

    // Texts arrive as NUL-terminated strings and leave as new BSTRs owned by the caller.
    static HRESULT Store(std::u16string& field, LPOLESTR text) {
        // Building the string may throw, and the exception is turned into a status here rather
        // than leaving through the interface. The new string is complete before it is moved into
        // the field, so a failure keeps the old text.
        try {
            // A null text clears the field.
            field = text == nullptr ? std::u16string() : std::u16string(text);
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    static HRESULT Load(const std::u16string& field, BSTR* out) {
        if (out == nullptr) return E_INVALIDARG;
        *out = SysAllocStringLen(field.data(), UINT(field.size()));
        return *out == nullptr ? E_OUTOFMEMORY : S_OK;
    }

    // Starts at one: the reference that CreateErrorInfo hands to its caller without calling
    // AddRef.
    std::atomic<ULONG> FRefCount{1};
    GUID FGuid = IID_NULL;
    std::u16string FSource, FDescription, FHelpFile;
    DWORD FHelpContext = 0;
};

// Holds the thread's pending record; releases it when the thread ends.
class TPendingRecord {
public:
    TPendingRecord() = default;
    TPendingRecord(const TPendingRecord&) = delete;
    TPendingRecord& operator=(const TPendingRecord&) = delete;
    ~TPendingRecord() { Replace(nullptr); }
    // The new record gains its reference before the old one loses its own, so setting the same
    // record again cannot destroy it in between. The slot is also updated before Release, which
    // may delete the old record.
    void Replace(IErrorInfo* info) {
        if (info != nullptr) info->AddRef();
        IErrorInfo* old = FInfo;
        FInfo = info;
        if (old != nullptr) old->Release();
    }
    // Moves the slot's reference to the caller, hence no AddRef here; the caller must release it.
    IErrorInfo* Take() {
        IErrorInfo* info = FInfo;
        FInfo = nullptr;
        return info;
    }

private:
    IErrorInfo* FInfo = nullptr;
};

// A record set on one thread is not visible to GetErrorInfo on another.
thread_local TPendingRecord PendingRecord;

struct TMessage {
    HRESULT Status;
    const char* Text;
};

// Searched from the top for an exact status, so a new code needs just a row here.
constexpr TMessage SystemMessages[] = {
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {E_ACCESSDENIED, "Access is denied."},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_NONAMEDARGS, "No named arguments."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_ARRAYISLOCKED, "Memory is locked."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
    {TYPE_E_ELEMENTNOTFOUND, "Element not found."},
    {TYPE_E_CANTLOADLIBRARY, "Error loading type library/DLL."},
    {TYPE_E_LIBNOTREGISTERED, "Library not registered."},
    {TYPE_E_REGISTRYACCESS, "Error accessing the OLE registry."},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {CO_E_CLASSSTRING, "Invalid class string"},
    {SELFREG_E_CLASS, "Error registering the class"},
};

}  // namespace

// The caller owns the one initial reference. To make the record pending it asks the object for
// IID_IErrorInfo and passes that pointer to SetErrorInfo.
HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
    if (out == nullptr) return E_INVALIDARG;
    *out = new (std::nothrow) TErrorRecord;
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// The slot takes a reference of its own, so the caller still has to release the one it holds.
HRESULT SetErrorInfo(DWORD, IErrorInfo* info) {
    PendingRecord.Replace(info);
    return S_OK;
}

// Reading empties the slot, so a second call in a row gives null and S_FALSE. SUCCEEDED accepts
// S_FALSE, so check for S_OK or a non-null pointer before using the record.
HRESULT GetErrorInfo(DWORD, IErrorInfo** out) {
    if (out == nullptr) return E_INVALIDARG;
    *out = PendingRecord.Take();
    return *out == nullptr ? S_FALSE : S_OK;
}

// S_OK and S_FALSE have no row either, so they give an empty text just like an unknown failure.
std::string SysErrorMessage(HRESULT status) {
    for (const TMessage& message : SystemMessages) {
        if (message.Status == status) return message.Text;
    }
    return {};
}
