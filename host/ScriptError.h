// Script errors: what Err holds and what a failing page reports.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace vthost {

inline constexpr const char* RuntimeSource = "VBScript runtime";
inline constexpr const char* CompilationSource = "VBScript compilation";

// The host's own error numbers.
namespace ErrorNumber {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t ArrayFixed = 10;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t OutOfStackSpace = 28;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CannotCreateObject = 429;
inline constexpr int32_t NoSuchMember = 438;
inline constexpr int32_t ArgumentNotOptional = 449;
inline constexpr int32_t WrongArgumentCount = 450;
inline constexpr int32_t NotACollection = 451;
inline constexpr int32_t VariableUndefined = 500;
inline constexpr int32_t IllegalAssignment = 501;
// compilation
inline constexpr int32_t SyntaxError = 1002;
inline constexpr int32_t ExpectedCloseParen = 1006;
inline constexpr int32_t ExpectedIdentifier = 1010;
inline constexpr int32_t ExpectedEquals = 1011;
inline constexpr int32_t ExpectedIf = 1012;
inline constexpr int32_t ExpectedTo = 1013;
inline constexpr int32_t ExpectedFunction = 1015;
inline constexpr int32_t ExpectedSub = 1016;
inline constexpr int32_t ExpectedThen = 1017;
inline constexpr int32_t ExpectedWend = 1018;
inline constexpr int32_t ExpectedLoop = 1019;
inline constexpr int32_t ExpectedNext = 1020;
inline constexpr int32_t ExpectedSelect = 1022;
inline constexpr int32_t ExpectedExpression = 1023;
inline constexpr int32_t ExpectedStatement = 1024;
inline constexpr int32_t ExpectedEndOfStatement = 1025;
inline constexpr int32_t ExpectedIntegerConstant = 1026;
inline constexpr int32_t ExpectedWhileOrUntil = 1027;
inline constexpr int32_t InvalidCharacter = 1032;
inline constexpr int32_t UnterminatedString = 1033;
inline constexpr int32_t InvalidExit = 1039;
inline constexpr int32_t NameRedefined = 1041;
inline constexpr int32_t ParenthesesOnSubCall = 1044;
inline constexpr int32_t ExpectedIn = 1046;
}  // namespace ErrorNumber

struct ScriptError {
    int32_t number = 0;        // Err.Number: the host's own number, or a member's status (signed)
    std::string source;
    std::string description;
    int line = 0;              // 1-based line of the page; 0 until the failing statement is known
    int column = 0;            // compilation errors only

    bool IsCompilation() const { return source == CompilationSource; }
    // The code in a report: the host's own numbers as 800Axxxx, a status as it is.
    uint32_t ReportCode() const;
};

class ScriptException : public std::exception {
public:
    explicit ScriptException(ScriptError error) : FError(std::move(error)) {}
    const char* what() const noexcept override { return FError.description.c_str(); }
    ScriptError& Error() { return FError; }
    const ScriptError& Error() const { return FError; }

private:
    ScriptError FError;
};

// The host's text for one of its numbers ("Unknown runtime error" for others).
std::string ErrorText(int32_t number);
// A runtime error of the host; `name` (when given) is appended as VBScript does: "Type mismatch: 'x'".
[[noreturn]] void RaiseRuntime(int32_t number, std::string_view name = {});
[[noreturn]] void RaiseRuntimeText(int32_t number, std::string description);
[[noreturn]] void RaiseCompilation(int32_t number, int line, int column);

}  // namespace vthost
