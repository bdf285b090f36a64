/*
 * Builds the errors that a page can fail with and throws them as ScriptException. The three raise
 * functions differ in what they fill in: a numbered text with an optional name, a text of the
 * caller's own, or a numbered text with a position. Each sets the source, and that string alone
 * decides what IsCompilation answers later. ErrorText supplies the wording from one table, and
 * ReportCode turns a stored number into the code for a report.
 */
#include "host/ScriptError.h"
#include <array>
#include <utility>

namespace vthost {
namespace {

struct NumberedText {
    int32_t number;
    const char* text;
};

// The entry type is spelled out on each line so that the array can deduce its element type and
// length. A number added to ErrorNumber needs an entry here too, or its description becomes the
// fallback text of ErrorText.
constexpr std::array ErrorTexts = {
    NumberedText{ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument"},
    NumberedText{ErrorNumber::Overflow, "Overflow"},
    NumberedText{ErrorNumber::OutOfMemory, "Out of memory"},
    NumberedText{ErrorNumber::SubscriptOutOfRange, "Subscript out of range"},
    NumberedText{ErrorNumber::ArrayFixed, "This array is fixed or temporarily locked"},
    NumberedText{ErrorNumber::DivisionByZero, "Division by zero"},
    NumberedText{ErrorNumber::TypeMismatch, "Type mismatch"},
    NumberedText{ErrorNumber::OutOfStackSpace, "Out of stack space"},
    NumberedText{ErrorNumber::InvalidUseOfNull, "Invalid use of Null"},
    NumberedText{ErrorNumber::ObjectRequired, "Object required"},
    NumberedText{ErrorNumber::CannotCreateObject, "ActiveX component can't create object"},
    NumberedText{ErrorNumber::NoSuchMember, "Object doesn't support this property or method"},
    NumberedText{ErrorNumber::ArgumentNotOptional, "Argument not optional"},
    NumberedText{ErrorNumber::WrongArgumentCount, "Wrong number of arguments or invalid property assignment"},
    NumberedText{ErrorNumber::NotACollection, "Object not a collection"},
    NumberedText{ErrorNumber::VariableUndefined, "Variable is undefined"},
    NumberedText{ErrorNumber::IllegalAssignment, "Illegal assignment"},
    NumberedText{ErrorNumber::SyntaxError, "Syntax error"},
    NumberedText{ErrorNumber::ExpectedCloseParen, "Expected ')'"},
    NumberedText{ErrorNumber::ExpectedIdentifier, "Expected identifier"},
    NumberedText{ErrorNumber::ExpectedEquals, "Expected '='"},
    NumberedText{ErrorNumber::ExpectedIf, "Expected 'If'"},
    NumberedText{ErrorNumber::ExpectedTo, "Expected 'To'"},
    NumberedText{ErrorNumber::ExpectedFunction, "Expected 'Function'"},
    NumberedText{ErrorNumber::ExpectedSub, "Expected 'Sub'"},
    NumberedText{ErrorNumber::ExpectedThen, "Expected 'Then'"},
    NumberedText{ErrorNumber::ExpectedWend, "Expected 'Wend'"},
    NumberedText{ErrorNumber::ExpectedLoop, "Expected 'Loop'"},
    NumberedText{ErrorNumber::ExpectedNext, "Expected 'Next'"},
    NumberedText{ErrorNumber::ExpectedSelect, "Expected 'Select'"},
    NumberedText{ErrorNumber::ExpectedExpression, "Expected expression"},
    NumberedText{ErrorNumber::ExpectedStatement, "Expected statement"},
    NumberedText{ErrorNumber::ExpectedEndOfStatement, "Expected end of statement"},
    NumberedText{ErrorNumber::ExpectedIntegerConstant, "Expected integer constant"},
    NumberedText{ErrorNumber::ExpectedWhileOrUntil, "Expected 'While', 'Until' or end of statement"},
    NumberedText{ErrorNumber::InvalidCharacter, "Invalid character"},
    NumberedText{ErrorNumber::UnterminatedString, "Unterminated string constant"},
    NumberedText{ErrorNumber::InvalidExit, "Invalid 'exit' statement"},
    NumberedText{ErrorNumber::NameRedefined, "Name redefined"},
    NumberedText{ErrorNumber::ParenthesesOnSubCall, "Cannot use parentheses when calling a Sub"},
    NumberedText{ErrorNumber::ExpectedIn, "Expected 'In'"},
};

}  // namespace

// Numbers from 1 to 65535 go into the low half of 0x800A0000: 13 gives 0x800A000D and 1002 gives
// 0x800A03EA. Zero and negative statuses keep their bits, so E_FAIL is reported as 0x80004005.
uint32_t ScriptError::ReportCode() const {
    if (number > 0 && number <= 0xFFFF) return 0x800A0000u | static_cast<uint32_t>(number);
    return static_cast<uint32_t>(number);
}

// A linear scan, so the order of the table does not matter. An unlisted number gets a text instead
// of an error, which lets a script raise a number of its own.
std::string ErrorText(int32_t number) {
    for (const auto& entry : ErrorTexts)
        if (entry.number == number) return entry.text;
    return "Unknown runtime error";
}

// Leaves line and column at 0, since the place of the failing statement is not known at this
// point.
void RaiseRuntime(int32_t number, std::string_view name) {
    ScriptError error;
    error.number = number;
    error.source = RuntimeSource;
    error.description = ErrorText(number);
    if (!name.empty()) error.description += ": '" + std::string(name) + "'";
    throw ScriptException(std::move(error));
}

// Bypasses the table, for a description that ErrorText could not supply. The text is moved in and
// used exactly as given, with no name appended.
void RaiseRuntimeText(int32_t number, std::string description) {
    ScriptError error;
    error.number = number;
    error.source = RuntimeSource;
    error.description = std::move(description);
    throw ScriptException(std::move(error));
}

// The position has to come from the caller, because it is stored here together with the text.
// CompilationSource is what makes IsCompilation true for this error.
void RaiseCompilation(int32_t number, int line, int column) {
    ScriptError error;
    error.number = number;
    error.source = CompilationSource;
    error.description = ErrorText(number);
    error.line = line;
    error.column = column;
    throw ScriptException(std::move(error));
}

}  // namespace vthost
