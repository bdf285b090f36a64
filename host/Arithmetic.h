// VBScript's operators on values: result subtypes, promotion on overflow, Null propagation and the
// comparison rules between subtypes.
#pragma once
#include "host/Value.h"

namespace vthost {

enum class BinaryOp {
    Power, Multiply, Divide, IntDivide, Mod, Add, Subtract, Concat,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Is, And, Or, Xor,
};
enum class UnaryOp { Negate, Not };

Value ApplyBinary(BinaryOp op, const Value& left, const Value& right);
Value ApplyUnary(UnaryOp op, const Value& operand);

// -1, 0 or 1; Null when either side is Null. Raises Type mismatch (13) for arrays.
Value Compare(const Value& left, const Value& right);
// Equality as Select Case and For use it: Null never matches.
bool ValuesEqual(const Value& left, const Value& right);

}  // namespace vthost
