/*
 * Evaluates the script's binary and unary operators on values. ApplyBinary sends each operator to
 * a helper for its family, and what remains is a comparison, answered from the sign that Compare
 * returns. Most helpers first reduce their operands with Primitive or ToNumber and settle Null
 * before reading any number. Whole-number work is done in 64 bits and FitInteger then picks the
 * result's subtype, while other results are computed as doubles. No state is kept between calls,
 * and failures leave through RaiseRuntime.
 */
#include "host/Arithmetic.h"
#include "host/Conversions.h"
#include "host/ScriptError.h"
#include "host/ScriptObject.h"
#include <cmath>
#include <limits>

namespace vthost {
namespace {

// Numeric subtypes ordered by width; an operation works in the wider operand's subtype.
enum Rank { ByteRank = 1, IntegerRank, LongRank, SingleRank, DoubleRank };

// Expects a number: any other subtype would fall into the default and count as Double, so callers
// convert with ToNumber first.
Rank RankOf(const Value& number) {
    switch (number.Type()) {
    case Subtype::Byte: return ByteRank;
    case Subtype::Integer: return IntegerRank;
    case Subtype::Long: return LongRank;
    case Subtype::Single: return SingleRank;
    default: return DoubleRank;
    }
}

// An exact integer result in the narrowest subtype at least as wide as `rank`: overflow promotes Byte to
// Integer, Integer to Long and Long to Double, as VBScript does.
Value FitInteger(int64_t value, Rank rank) {
    // `rank` is a floor, and the first subtype that holds the value wins. Bytes 200 + 100 give
    // 300, which becomes an Integer, and Bytes 5 - 10 give Integer -5. A Long 5 stays Long
    // although it would fit a Byte.
    if (rank <= ByteRank && value >= 0 && value <= 255) return Value::Byte(static_cast<uint8_t>(value));
    if (rank <= IntegerRank && value >= std::numeric_limits<int16_t>::min() &&
        value <= std::numeric_limits<int16_t>::max())
        return Value::Integer(static_cast<int16_t>(value));
    if (rank <= LongRank && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())
        return Value::Long(static_cast<int32_t>(value));
    // Long 2147483647 + 1 arrives here and becomes the Double 2147483648.
    return Value::Double(static_cast<double>(value));
}

// Anything that is not Byte or Integer is read as a Long, so call this only for ranks up to
// LongRank.
int64_t ExactInteger(const Value& number) {
    switch (number.Type()) {
    case Subtype::Byte: return number.AsByte();
    case Subtype::Integer: return number.AsInteger();
    default: return number.AsLong();
    }
}

// A result too large for a Single is kept as a Double: 3E38 * 10 gives 3E39, beyond the Single
// range of about 3.4E38.
Value SingleOrDouble(double result) {
    const float narrow = static_cast<float>(result);
    if (std::isfinite(narrow)) return Value::Single(narrow);
    return CheckedDouble(result);
}

// +, - and * on two numbers (strings and Booleans already turned into numbers).
Value NumericArithmetic(BinaryOp op, const Value& left, const Value& right) {
    const Rank rank = std::max(RankOf(left), RankOf(right));
    if (rank <= LongRank) {
        // 64 bits hold every result exactly: the largest product of two Longs is 2^31 * 2^31 =
        // 2^62.
        const int64_t a = ExactInteger(left);
        const int64_t b = ExactInteger(right);
        const int64_t result = op == BinaryOp::Add ? a + b : op == BinaryOp::Subtract ? a - b : a * b;
        return FitInteger(result, rank);
    }
    const double a = ToDouble(left);
    const double b = ToDouble(right);
    const double result = op == BinaryOp::Add ? a + b : op == BinaryOp::Subtract ? a - b : a * b;
    return rank == SingleRank ? SingleOrDouble(result) : CheckedDouble(result);
}

Value Arithmetic(BinaryOp op, const Value& leftIn, const Value& rightIn) {
    const Value left = Primitive(leftIn);
    const Value right = Primitive(rightIn);
    // Null has to be settled before the string cases and before any conversion to a number.
    if (left.IsNull() || right.IsNull()) return Value::Null();
    if (op == BinaryOp::Add) {
        // Only + between two strings joins them: "1" + "2" is "12", while "1" + 2 goes on to the
        // numeric path and gives 3.
        if (left.IsString() && right.IsString()) return Value::String(left.AsString() + right.AsString());
        // Beside a string, Empty counts as "". Two Empty values match neither case and are added
        // as numbers.
        if (left.IsString() && right.IsEmpty()) return left;
        if (left.IsEmpty() && right.IsString()) return right;
    }
    return NumericArithmetic(op, ToNumber(left), ToNumber(right));
}

Value Divide(const Value& leftIn, const Value& rightIn) {
    const Value left = ToNumber(leftIn);
    const Value right = ToNumber(rightIn);
    if (left.IsNull() || right.IsNull()) return Value::Null();
    const double a = ToDouble(left);
    const double b = ToDouble(right);
    // Tested beforehand because floating-point division by zero would quietly give infinity or
    // NaN. 0 / 0 raises Overflow and 5 / 0 raises DivisionByZero.
    if (b == 0) RaiseRuntime(a == 0 ? ErrorNumber::Overflow : ErrorNumber::DivisionByZero);
    return CheckedDouble(a / b);
}

// The operand rank of \, Mod and the bitwise operators: Byte, Integer, or else Long.
Rank IntegerRankOf(const Value& number) {
    const Rank rank = RankOf(number);
    return rank <= IntegerRank ? rank : LongRank;
}

Value IntegerDivision(BinaryOp op, const Value& leftIn, const Value& rightIn) {
    const Value left = ToNumber(leftIn);
    const Value right = ToNumber(rightIn);
    if (left.IsNull() || right.IsNull()) return Value::Null();
    const Rank rank = std::max(IntegerRankOf(left), IntegerRankOf(right));
    const int64_t a = ToLong(left);
    const int64_t b = ToLong(right);
    // Tested after the conversion, since a fractional divisor can become 0 there.
    if (b == 0) RaiseRuntime(ErrorNumber::DivisionByZero);
    return FitInteger(op == BinaryOp::IntDivide ? a / b : a % b, rank);
}

Value Power(const Value& leftIn, const Value& rightIn) {
    const Value left = ToNumber(leftIn);
    const Value right = ToNumber(rightIn);
    if (left.IsNull() || right.IsNull()) return Value::Null();
    const double base = ToDouble(left);
    const double exponent = ToDouble(right);
    // Comparing with floor tells whole exponents from fractional ones: (-2) ^ 3 is allowed, (-2) ^
    // 0.5 is not. 0 ^ 0 passes and gives 1.
    if ((base < 0 && exponent != std::floor(exponent)) || (base == 0 && exponent < 0))
        RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    return CheckedDouble(std::pow(base, exponent));
}

Value Concatenate(const Value& leftIn, const Value& rightIn) {
    const Value left = Primitive(leftIn);
    const Value right = Primitive(rightIn);
    // Only two Nulls give Null; a single Null is treated as an empty string.
    if (left.IsNull() && right.IsNull()) return Value::Null();
    ScriptString text = left.IsNull() ? ScriptString() : ToString(left);
    if (!right.IsNull()) {
        const ScriptString tail = ToString(right);
        // Checked before appending, so the oversized text is never built.
        if (text.size() + tail.size() > MaxStringLength) RaiseRuntime(ErrorNumber::OutOfMemory);
        text += tail;
    }
    return Value::String(std::move(text));
}

// Not the opposite of IsTrue: for Null both return false.
bool IsFalse(const Value& value) { return !value.IsNull() && ToLong(value) == 0; }
bool IsTrue(const Value& value) { return !value.IsNull() && ToLong(value) != 0; }

Value Logical(BinaryOp op, const Value& leftIn, const Value& rightIn) {
    const Value a = Primitive(leftIn);
    const Value b = Primitive(rightIn);
    // Two Booleans keep a Boolean result; the bitwise path below would return a number.
    if (a.Type() == Subtype::Boolean && b.Type() == Subtype::Boolean) {
        const bool x = a.AsBoolean(), y = b.AsBoolean();
        return Value::Boolean(op == BinaryOp::And ? (x && y) : op == BinaryOp::Or ? (x || y) : (x != y));
    }
    if (a.IsNull() || b.IsNull()) {
        // Null is "unknown": it decides nothing unless the other side alone decides the result.
        const Value& other = a.IsNull() ? b : a;
        // False And Null is False and 0 And Null is Integer 0, but 5 And Null is Null. Xor always
        // depends on both sides, so with a Null it falls through to Null.
        if (op == BinaryOp::And && IsFalse(other)) return other.Type() == Subtype::Boolean ? other : Value::Integer(0);
        if (op == BinaryOp::Or && IsTrue(other) && other.Type() == Subtype::Boolean) return other;
        return Value::Null();
    }
    const Value x = ToNumber(a);
    const Value y = ToNumber(b);
    const Rank rank = std::max(IntegerRankOf(x), IntegerRankOf(y));
    const int64_t p = ToLong(x), q = ToLong(y);
    // Negative operands are sign-extended to 64 bits, so the result still fits the wider operand's
    // subtype: Integer -1 And 5 is Integer 5.
    const int64_t result = op == BinaryOp::And ? (p & q) : op == BinaryOp::Or ? (p | q) : (p ^ q);
    return FitInteger(rank == ByteRank ? (result & 0xFF) : result, rank);
}

Value Identity(const Value& left, const Value& right) {
    // The operands are tested as they came, without Primitive, because Is needs the objects
    // themselves.
    if (!left.IsObject() || !right.IsObject()) RaiseRuntime(ErrorNumber::ObjectRequired);
    // Objects are compared by their Identity(), not by the pointers the values hold. A null object
    // gives null, so two of them compare as the same.
    const void* a = left.AsObject() ? left.AsObject()->Identity() : nullptr;
    const void* b = right.AsObject() ? right.AsObject()->Identity() : nullptr;
    return Value::Boolean(a == b);
}

bool IsNumberLike(const Value& value) { return value.IsNumeric() || value.IsEmpty(); }

int Sign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

}  // namespace

Value Compare(const Value& leftIn, const Value& rightIn) {
    const Value left = Primitive(leftIn);
    const Value right = Primitive(rightIn);
    if (left.IsNull() || right.IsNull()) return Value::Null();
    // Beside a string, Empty compares as "". Two Empty values are left to the numeric comparison,
    // which finds them equal.
    if ((left.IsString() || left.IsEmpty()) && (right.IsString() || right.IsEmpty()) &&
        !(left.IsEmpty() && right.IsEmpty())) {
        const ScriptString a = left.IsEmpty() ? ScriptString() : left.AsString();
        const ScriptString b = right.IsEmpty() ? ScriptString() : right.AsString();
        return Value::Integer(static_cast<int16_t>(a < b ? -1 : a > b ? 1 : 0));
    }
    if (IsNumberLike(left) && IsNumberLike(right))
        return Value::Integer(static_cast<int16_t>(Sign(ToDouble(left) - ToDouble(right))));
    // A number is less than any string.
    if (IsNumberLike(left) && right.IsString()) return Value::Integer(-1);
    // The text itself is not looked at: "5" compared with the number 5 gives 1, so the two are not
    // equal.
    if (left.IsString() && IsNumberLike(right)) return Value::Integer(1);
    RaiseRuntime(ErrorNumber::TypeMismatch);
}

bool ValuesEqual(const Value& left, const Value& right) {
    const Value order = Compare(left, right);
    // Null is ruled out before AsInteger is called; even Null against Null is unequal.
    return !order.IsNull() && order.AsInteger() == 0;
}

Value ApplyBinary(BinaryOp op, const Value& left, const Value& right) {
    switch (op) {
    case BinaryOp::Add: case BinaryOp::Subtract: case BinaryOp::Multiply: return Arithmetic(op, left, right);
    case BinaryOp::Divide: return Divide(left, right);
    case BinaryOp::IntDivide: case BinaryOp::Mod: return IntegerDivision(op, left, right);
    case BinaryOp::Power: return Power(left, right);
    case BinaryOp::Concat: return Concatenate(left, right);
    case BinaryOp::And: case BinaryOp::Or: case BinaryOp::Xor: return Logical(op, left, right);
    case BinaryOp::Is: return Identity(left, right);
    default: break;
    }
    // Only comparison operators get this far, as the cases above have all returned.
    const Value order = Compare(left, right);
    // A comparison with Null yields Null, not False.
    if (order.IsNull()) return order;
    const int c = order.AsInteger();
    switch (op) {
    case BinaryOp::Equal: return Value::Boolean(c == 0);
    case BinaryOp::NotEqual: return Value::Boolean(c != 0);
    case BinaryOp::Less: return Value::Boolean(c < 0);
    case BinaryOp::Greater: return Value::Boolean(c > 0);
    case BinaryOp::LessEqual: return Value::Boolean(c <= 0);
    // Stands for GreaterEqual. A new operator with no case in the first switch would end up here
    // and be treated as >=.
    default: return Value::Boolean(c >= 0);
    }
}

Value ApplyUnary(UnaryOp op, const Value& operandIn) {
    const Value operand = Primitive(operandIn);
    // Covers both operators, so neither conversion below ever sees Null.
    if (operand.IsNull()) return operand;
    if (op == UnaryOp::Not) {
        switch (operand.Type()) {
        case Subtype::Boolean: return Value::Boolean(!operand.AsBoolean());
        case Subtype::Empty: return Value::Integer(-1);
        // ~ works on an int, and the cast returns to the operand's width: Not on Byte 5 gives 250,
        // on Integer 5 it gives -6.
        case Subtype::Byte: return Value::Byte(static_cast<uint8_t>(~operand.AsByte()));
        case Subtype::Integer: return Value::Integer(static_cast<int16_t>(~operand.AsInteger()));
        default: return Value::Long(~ToLong(operand));
        }
    }
    const Value number = ToNumber(operand);
    switch (number.Type()) {
    // Negation happens in 64 bits, so the lowest value of each subtype can be promoted: -(-32768)
    // becomes Long 32768 and -(-2147483648) a Double. A Byte gives at least an Integer, so -200
    // fits.
    case Subtype::Byte: return FitInteger(-static_cast<int64_t>(number.AsByte()), IntegerRank);
    case Subtype::Integer: return FitInteger(-static_cast<int64_t>(number.AsInteger()), IntegerRank);
    case Subtype::Long: return FitInteger(-static_cast<int64_t>(number.AsLong()), LongRank);
    case Subtype::Single: return Value::Single(-number.AsSingle());
    default: return Value::Double(-number.AsDouble());
    }
}

}  // namespace vthost
