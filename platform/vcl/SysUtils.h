// The class library's exception hierarchy and small text utilities.
#pragma once
#include <cstdint>
#include <string>

class Exception {
public:
    explicit Exception(std::string message, int helpContext = 0)
        : FMessage(std::move(message)), FHelpContext(helpContext) {}
    virtual ~Exception() = default;
    const std::string& Message() const { return FMessage; }
    int HelpContext() const { return FHelpContext; }

private:
    std::string FMessage;
    int FHelpContext;
};

#define VT_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base {           \
    public:                              \
        using Base::Base;                \
    }

VT_DECLARE_EXCEPTION(EOutOfResources, Exception);      // "Out of system resources"
VT_DECLARE_EXCEPTION(EOutOfMemory, Exception);
VT_DECLARE_EXCEPTION(EInvalidOperation, Exception);
VT_DECLARE_EXCEPTION(EConvertError, Exception);
VT_DECLARE_EXCEPTION(EVariantError, Exception);
VT_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);  // "Could not convert variant of type ..."
VT_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);  // "Overflow while converting variant ..."
VT_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError);
VT_DECLARE_EXCEPTION(EStreamError, Exception);
VT_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
VT_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);       // "Cannot create file ..."
VT_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);         // "Cannot open file ..."
VT_DECLARE_EXCEPTION(EReadError, EStreamError);
VT_DECLARE_EXCEPTION(EWriteError, EStreamError);
VT_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
VT_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
VT_DECLARE_EXCEPTION(EListError, Exception);
VT_DECLARE_EXCEPTION(EThread, Exception);

// OLE errors carry a status; the call boundary returns it when it is below zero.
class EOleError : public Exception {
public:
    using Exception::Exception;
};

class EOleSysError : public EOleError {
public:
    EOleSysError(std::string message, int32_t errorCode, int helpContext = 0)
        : EOleError(std::move(message), helpContext), FErrorCode(errorCode) {}
    int32_t ErrorCode() const { return FErrorCode; }

private:
    int32_t FErrorCode;
};

class EOleException : public EOleSysError {
public:
    EOleException(std::string message, int32_t errorCode, std::string source, std::string helpFile,
                  int helpContext)
        : EOleSysError(std::move(message), errorCode, helpContext), FSource(std::move(source)),
          FHelpFile(std::move(helpFile)) {}
    const std::string& Source() const { return FSource; }
    const std::string& HelpFile() const { return FHelpFile; }

private:
    std::string FSource;
    std::string FHelpFile;
};

#undef VT_DECLARE_EXCEPTION

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Optional leading blanks, a sign, then decimal digits or "$"/"0x"/"0X" and hex digits, nothing after.
// Fails with EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, int32_t& value);

// ASCII-only case folding (locale-independent), as the platform's ANSI case conversion.
std::string AnsiLowerCase(std::string text);
std::string AnsiUpperCase(std::string text);
bool AnsiSameText(const std::string& a, const std::string& b);
int AnsiCompareText(const std::string& a, const std::string& b);

// Raises EOleException for a failing status: the message is the pending error record's description,
// else the system's text for the status (trailing blanks, control characters and full stops removed),
// else "OLE error %.8x". Returns the status when it is not below zero.
int32_t OleCheck(int32_t status);
inline void CheckAutoResult(int32_t status) { OleCheck(status); }
