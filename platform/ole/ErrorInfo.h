// Error-information records, one pending per thread.
#pragma once
#include "platform/ole/Com.h"
#include <string>

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(LPOLESTR source) = 0;
    virtual HRESULT SetDescription(LPOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR helpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD helpContext) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

HRESULT CreateErrorInfo(ICreateErrorInfo** out);   // the object also answers IID_IErrorInfo
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);  // replaces the thread's record (null clears)
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** out);  // takes and clears it; S_FALSE when none

// The system's message text for a status: E_UNEXPECTED "Catastrophic failure", others from a small
// table, else empty. The callers add the "OLE error %.8x" fallback where they need it.
std::string SysErrorMessage(HRESULT status);
