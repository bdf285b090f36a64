// Numeric built-ins and the conversion functions.
#include "host/Arithmetic.h"
#include "host/BuiltinFunctions.h"
#include "host/Conversions.h"
#include "host/ScriptError.h"
#include <cmath>
#include <cstring>

namespace vthost::builtins {
namespace {

// Int and Fix keep integer subtypes and answer other numbers in the subtype they came in.
Value WholePart(const Value& argument, double (*cut)(double)) {
    const Value number = ToNumber(argument);
    switch (number.Type()) {
    // These are whole already, or Null, and go back unchanged so that an Integer does not turn
    // into a Double.
    case Subtype::Null: case Subtype::Integer: case Subtype::Long: case Subtype::Byte: return number;
    case Subtype::Single: return Value::Single(static_cast<float>(cut(number.AsSingle())));
    default: return Value::Double(cut(number.AsDouble()));
    }
}

Value Real(double value) { return CheckedDouble(value); }

// Lets a domain test stand inside an expression: the value comes back only if the condition held.
// A NaN fails both v >= 0 and v > 0, so it raises as well.
double Checked(double value, bool valid) {
    if (!valid) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    return value;
}

}  // namespace

Value CInt(BuiltinState&, Args& args) { return Value::Integer(ToInteger(args[0])); }
Value CLng(BuiltinState&, Args& args) { return Value::Long(ToLong(args[0])); }
Value CDbl(BuiltinState&, Args& args) { return Value::Double(ToDouble(args[0])); }
Value CBool(BuiltinState&, Args& args) {
    // Null is refused before ToBoolean gets the argument, and the test is made on what Primitive
    // returns, not on the argument itself.
    if (Primitive(args[0]).IsNull()) RaiseRuntime(ErrorNumber::InvalidUseOfNull);
    return Value::Boolean(ToBoolean(args[0]));
}

// Int goes down and Fix goes toward zero, so they differ for negative fractions: Int(-2.5) is -3,
// Fix(-2.5) is -2.
Value Int(BuiltinState&, Args& args) { return WholePart(args[0], [](double v) { return std::floor(v); }); }
Value Fix(BuiltinState&, Args& args) { return WholePart(args[0], [](double v) { return std::trunc(v); }); }

Value Abs(BuiltinState&, Args& args) {
    const Value number = ToNumber(args[0]);
    if (number.IsNull()) return number;
    // Negating through ApplyUnary leaves the range question to the arithmetic code: the opposite
    // of Integer -32768 does not fit 16 bits.
    return ToDouble(number) < 0 ? ApplyUnary(UnaryOp::Negate, number) : number;
}

Value Sgn(BuiltinState&, Args& args) {
    const double v = ToDouble(args[0]);
    return Value::Integer(static_cast<int16_t>(v < 0 ? -1 : v > 0 ? 1 : 0));
}

// Round(number[, digits]) rounds halves to even, as VBScript does.
Value Round(BuiltinState&, Args& args) {
    const Value number = ToNumber(args[0]);
    if (number.IsNull()) return number;
    const int32_t digits = Given(args, 1) ? ToLong(args[1]) : 0;
    if (digits < 0) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    // Whole numbers have no fraction to round. They return only after digits was checked, so
    // Round(5, -1) still raises.
    if (number.Type() == Subtype::Integer || number.Type() == Subtype::Long || number.Type() == Subtype::Byte)
        return number;
    // 10^22 is the largest power of ten that a double holds exactly. Without the cap a large
    // digits would make scale infinite.
    const double scale = std::pow(10.0, std::min(digits, 22));
    // Round(0.125, 2) scales to 12.5, takes the even neighbour 12 and gives 0.12; Round(3.5) gives
    // 4.
    const double rounded = RoundHalfEven(ToDouble(number) * scale) / scale;
    if (number.Type() == Subtype::Single) return Value::Single(static_cast<float>(rounded));
    return Real(rounded);
}

Value Sqr(BuiltinState&, Args& args) {
    const double v = ToDouble(args[0]);
    return Real(std::sqrt(Checked(v, v >= 0)));
}
Value Sin(BuiltinState&, Args& args) { return Real(std::sin(ToDouble(args[0]))); }
Value Cos(BuiltinState&, Args& args) { return Real(std::cos(ToDouble(args[0]))); }
Value Atn(BuiltinState&, Args& args) { return Real(std::atan(ToDouble(args[0]))); }
Value Exp(BuiltinState&, Args& args) { return Real(std::exp(ToDouble(args[0]))); }
Value Log(BuiltinState&, Args& args) {
    const double v = ToDouble(args[0]);
    // Zero is refused here, unlike in Sqr, because its logarithm is minus infinity.
    return Real(std::log(Checked(v, v > 0)));
}

// The language's 24-bit linear congruential generator: the same sequence on every run unless a negative
// argument reseeds it; 0 repeats the last number.
Value Rnd(BuiltinState& state, Args& args) {
    if (Given(args, 0)) {
        const float n = static_cast<float>(ToDouble(args[0]));
        // Answers without advancing the seed. Before the first number is drawn, lastRnd is still
        // 0.
        if (n == 0) return Value::Single(state.lastRnd);
        if (n < 0) {
            uint32_t bits;
            // The bits of the Single become the seed, with the top byte added to the low end so
            // that the mask does not lose it. For -1 the bits are 0xBF800000 and the seed is
            // 0x8000BF. The step below then runs as usual, so the same negative argument gives the
            // same number each time.
            std::memcpy(&bits, &n, sizeof bits);
            state.rndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
        }
    }
    // A positive argument arrives here just like none. The unsigned product may wrap at 2^32,
    // which does no harm since only the low 24 bits are kept.
    state.rndSeed = (state.rndSeed * 1140671485u + 12820163u) & 0xFFFFFF;
    // Dividing by 2^24 gives a number from 0 up to but not including 1. A float holds every 24-bit
    // integer exactly, so the top value does not round up to 1.
    state.lastRnd = static_cast<float>(state.rndSeed) / 16777216.0f;
    return Value::Single(state.lastRnd);
}

// Negative numbers show their two's complement in the width of their subtype: Hex(-1) is "FFFF",
// Hex(-1&) "FFFFFFFF".
Value Hex(BuiltinState&, Args& args) {
    const Value number = ToNumber(args[0]);
    if (number.IsNull()) return number;
    const int32_t value = ToLong(number);
    // Subtypes other than Integer, Byte and Long have no width of their own here, so the value
    // decides: a Double -1 shows as "FFFF", while -40000 needs all 32 bits and shows as
    // "FFFF63C0".
    const bool narrow = number.Type() == Subtype::Integer || number.Type() == Subtype::Byte ||
                        (number.Type() != Subtype::Long && value >= -32768 && value <= 32767);
    // Going through uint16_t cuts off the sign extension; otherwise Integer -1 would show eight
    // digits.
    const uint32_t bits = narrow ? static_cast<uint16_t>(value) : static_cast<uint32_t>(value);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", bits);
    return Value::Utf8(buffer);
}

}  // namespace vthost::builtins
