// The script's own value: the variant subtypes that page scripts see (Empty, Null, Integer, Long, Single,
// Double, String, Object, Error, Boolean, Byte and arrays of them). VARIANTs appear only at the object-call
// boundary (ObjectCalls).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vthost {

using ScriptString = std::u16string;

class ScriptObject;
using ObjectRef = std::shared_ptr<ScriptObject>;
struct ArrayData;
using ArrayRef = std::shared_ptr<ArrayData>;

struct EmptyValue {};
struct NullValue {};
struct ErrorValue { int32_t scode; };

// Numbers follow VBScript's VarType codes so that TypeName and conversions can switch on them.
enum class Subtype : uint8_t {
    Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5, String = 8, Object = 9,
    Error = 10, Boolean = 11, Byte = 17, Array = 0x20,
};

class Value {
public:
    Value() = default;
    static Value Null() { return Value(NullValue{}); }
    static Value Integer(int16_t v) { return Value(v); }
    static Value Long(int32_t v) { return Value(v); }
    static Value Single(float v) { return Value(v); }
    static Value Double(double v) { return Value(v); }
    static Value Boolean(bool v) { return Value(v); }
    static Value Byte(uint8_t v) { return Value(v); }
    static Value String(ScriptString text);
    static Value Utf8(std::string_view text);
    static Value Object(ObjectRef object) { return Value(std::move(object)); }
    static Value Nothing() { return Value(ObjectRef{}); }
    static Value Array(ArrayRef array) { return Value(std::move(array)); }
    static Value Error(int32_t scode) { return Value(ErrorValue{scode}); }

    Subtype Type() const;
    bool IsEmpty() const { return std::holds_alternative<EmptyValue>(FData); }
    bool IsNull() const { return std::holds_alternative<NullValue>(FData); }
    bool IsString() const { return std::holds_alternative<StringRef>(FData); }
    bool IsObject() const { return std::holds_alternative<ObjectRef>(FData); }
    bool IsArray() const { return std::holds_alternative<ArrayRef>(FData); }
    bool IsNumeric() const;   // Integer, Long, Single, Double, Byte, Boolean

    int16_t AsInteger() const { return std::get<int16_t>(FData); }
    int32_t AsLong() const { return std::get<int32_t>(FData); }
    float AsSingle() const { return std::get<float>(FData); }
    double AsDouble() const { return std::get<double>(FData); }
    bool AsBoolean() const { return std::get<bool>(FData); }
    uint8_t AsByte() const { return std::get<uint8_t>(FData); }
    int32_t AsErrorCode() const { return std::get<ErrorValue>(FData).scode; }
    const ScriptString& AsString() const;
    const ObjectRef& AsObject() const { return std::get<ObjectRef>(FData); }
    const ArrayRef& AsArray() const { return std::get<ArrayRef>(FData); }

    // Arrays are values in the language: a copy of a variable gets its own elements.
    Value DeepCopy() const;

private:
    // Strings are immutable once made, so copies share one buffer.
    using StringRef = std::shared_ptr<const ScriptString>;
    template <class T>
    explicit Value(T v) : FData(std::move(v)) {}

    std::variant<EmptyValue, NullValue, int16_t, int32_t, float, double, StringRef, ObjectRef, ErrorValue,
                 bool, uint8_t, ArrayRef>
        FData;
};

// An array of one or more dimensions, stored with the first index fastest (the order of SAFEARRAY data
// and of For Each). Byte arrays (image bytes from members) keep their bytes compact.
struct ArrayData {
    std::vector<int32_t> lowerBounds;
    std::vector<int64_t> counts;
    std::vector<Value> items;
    std::vector<uint8_t> bytes;
    bool isBytes = false;

    int64_t ElementCount() const;
    int32_t Dimensions() const { return static_cast<int32_t>(counts.size()); }
    // Position of an element in storage; raises "Subscript out of range" for a bad index or count.
    size_t Offset(const std::vector<int32_t>& indices) const;
    Value Get(size_t offset) const;
    void Set(size_t offset, Value value);   // a Byte array takes only values that fit a byte
};

// What a left-out argument holds (the automation layer's marker for an omitted argument).
inline constexpr int32_t OmittedArgumentCode = static_cast<int32_t>(0x80020004);
inline bool IsOmitted(const Value& value) {
    return value.Type() == Subtype::Error && value.AsErrorCode() == OmittedArgumentCode;
}

// Variant arrays made by the script (Dim, ReDim, Array, Split) are limited to this many elements so that a
// page cannot make the host exhaust its memory.
inline constexpr int64_t MaxArrayElements = 16 * 1024 * 1024;
// Longest string a script may build, in UTF-16 code units.
inline constexpr size_t MaxStringLength = 128 * 1024 * 1024;

// Makes a zero-based array of Empty elements; raises "Out of memory" above MaxArrayElements and "Subscript
// out of range" for an upper bound below -1.
ArrayRef MakeArray(const std::vector<int64_t>& upperBounds);

std::string Utf8FromScript(const ScriptString& text);
ScriptString ScriptFromUtf8(std::string_view text);
// ASCII-only case folding, used for every name lookup and for text comparison (compare mode 1).
std::string FoldName(std::string_view name);
ScriptString FoldText(ScriptString text);

}  // namespace vthost
