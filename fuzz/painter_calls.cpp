// Plays sequences of IPainter calls decoded from the input on a small canvas, as a script host would
// make them: member choice, integers and variants of every shape (numbers, texts, nulls, arrays of one
// to three dimensions with any bounds, typed arrays, references). Every call must return a status;
// nothing may crash, leak or read outside what it was given.
#include "painter/Painter.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/SafeArray.h"
#include "platform/vcl/Variants.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Together with the end of the input this bounds a run: the loop stops at whichever comes first.
constexpr size_t MaxCalls = 64;
// Starting images are 1 to 48 on a side. Coordinate reaches 55, so ordinary values also land just
// past the edge of the largest one.
constexpr int32_t MaxCanvasSide = 48;
// Applies to each dimension, so a three-dimensional array has at most 6 * 6 * 6 = 216 elements.
constexpr ULONG MaxArraySide = 6;

// The input read front to back; once it runs out every read gives zero.
class TCallInput {
public:
    TCallInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    bool AtEnd() const { return FPosition >= FSize; }
    // The end is tested before the read, and the position stays put once it is reached, so callers
    // never need to check how much input is left.
    uint8_t Byte() { return AtEnd() ? 0 : FData[FPosition++]; }
    // The first byte read is the highest: 00 00 01 02 gives 258. If the input ends midway the low
    // bytes are zero, so a lone last byte 01 gives 16777216. The value is built unsigned, which
    // keeps the shifts defined when the top bit is set.
    int32_t Full() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
        return int32_t(value);
    }
    // Mostly coordinates on or near the canvas, sometimes the extremes.
    int32_t Coordinate() {
        // Selectors 0 to 3 give the unusual values and 4 to 7 the range 0 to 55, so half of the
        // selectors stay near the canvas. With the input used up the selector is 0 and Full
        // returns 0.
        switch (Byte() % 8) {
            case 0: return Full();
            case 1: return INT32_MIN;
            case 2: return INT32_MAX;
            case 3: return -int32_t(Byte());
            default: return int32_t(Byte() % (MaxCanvasSide + 8));
        }
    }
    // Gives -2 to 45, so zero and negative sizes are tried too. Byte 0 gives -2, which is also the
    // result once the input has run out.
    int32_t Side() { return int32_t(Byte() % MaxCanvasSide) - 2; }
    std::string Text() {
        // The array size must equal the number of literals. A larger size would leave null
        // pointers at the end, and building a std::string from one is undefined.
        static const std::array<const char*, 24> known = {
            "red", "Navy", " red", "#FF8000", "#ff8000aa", "#", "#GG0000", "#ABC", "lightgrey", "",
            "bsClear", "PMXOR", "pmXor", "psDash", "cmSrcAnd", "default", "ETO_CLIPPED", "12", "6", "0",
            "GB2312_CHARSET", "-1", "2.5", "1000"};
        const uint8_t choice = Byte();
        // 200 of the 256 choices take a known text, because random bytes would rarely spell a
        // colour or constant name. The rest build a text of 0 to 39 arbitrary bytes, zero bytes
        // included.
        if (choice < 200) return known[choice % known.size()];
        std::string text;
        const size_t length = Byte() % 40;
        for (size_t i = 0; i < length; ++i) text += char(Byte());
        return text;
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPosition = 0;
};

// Owns every value made for one call, references included, until the call has returned.
class TCallValues {
public:
    TCallValues() = default;
    // A copy would hold the same strings and arrays, and both destructors would free them.
    TCallValues(const TCallValues&) = delete;
    TCallValues& operator=(const TCallValues&) = delete;
    // Only FOwned is cleared. The slot vectors hold pointers and shallow copies of values that are
    // already in FOwned, so clearing those as well would free them twice.
    ~TCallValues() {
        for (VARIANT& value : FOwned) VariantClear(&value);
    }
    // The returned VARIANT is borrowed: callers pass it on but must not clear it, and it is valid
    // only as long as this object. Top-level calls use depth 0; references add 1 to it and array
    // elements add 2.
    VARIANT Make(TCallInput& input, int depth = 0) {
        VARIANT value;
        VariantInit(&value);
        const uint8_t kind = input.Byte() % 14;
        // Arrays nest at most a few levels deep, so one input cannot build an unbounded tree.
        if (kind >= 8 && depth > 3) return value;
        switch (kind) {
            case 0: break;   // empty
            case 1: value.vt = VT_NULL; break;
            case 2: value = VariantFromInt32(input.Coordinate()); break;
            // The divisor is 1 to 256, so the quotient is always finite.
            case 3: value.vt = VT_R8; value.dblVal = double(input.Full()) / double(1 + input.Byte()); break;
            case 4: case 5: value = VariantFromAnsi(input.Text()); break;
            case 6: value = VariantFromBool(input.Byte() & 1); break;
            case 7: value = MakeOmittedMarker(); break;
            case 8: case 9: return Keep(ArrayOf(input, VT_VARIANT, depth));
            case 10: return Keep(ArrayOf(input, VT_I4, depth));
            case 11: return Keep(ArrayOf(input, input.Byte() & 1 ? VT_R8 : VT_BSTR, depth));
            // References skip Keep because they own nothing themselves; what they point at was
            // kept when it was made.
            case 12: return ArrayReference(input, depth);
            // References to variants are made at depths 0 and 1 only, so at most two are chained
            // before the value is left empty.
            default: return depth < 2 ? VariantReference(input, depth) : value;
        }
        return Keep(value);
    }

private:
    // The stored and returned copies share one string or array. The stored one is the owner, so
    // each value may be kept only once.
    VARIANT Keep(VARIANT value) {
        FOwned.push_back(value);
        return value;
    }
    static LONG LowerBound(TCallInput& input) {
        switch (input.Byte() % 8) {
            case 0: return 1;
            case 1: return -1;
            case 2: return INT32_MAX - 1;
            case 3: return INT32_MIN;
            case 4: return input.Full();
            default: return 0;
        }
    }
    VARIANT ArrayOf(TCallInput& input, VARTYPE type, int depth) {
        VARIANT value;
        VariantInit(&value);
        const UINT dimensions = 1 + input.Byte() % 3;
        std::vector<SAFEARRAYBOUND> bounds(dimensions);
        for (SAFEARRAYBOUND& bound : bounds) {
            bound.cElements = input.Byte() % (MaxArraySide + 1);
            // The check below widens to 64 bits so that the sum cannot overflow. With a lower
            // bound of 2147483646 and 6 elements the last index would be 2147483651, so the bound
            // moves down to 2147483642 and the last index becomes 2147483647.
            bound.lLbound = LowerBound(input);
            // Keep the last index representable, as the system's own arrays do.
            if (bound.cElements > 0 && int64_t(bound.lLbound) + bound.cElements - 1 > INT32_MAX)
                bound.lLbound = INT32_MAX - LONG(bound.cElements) + 1;
        }
        SAFEARRAY* array = SafeArrayCreate(type, dimensions, bounds.data());
        if (array == nullptr) return value;
        void* data = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
            // The elements are filled as one flat run, whatever the dimensions and bounds. A
            // dimension with no elements makes the product 0, and nothing is written.
            ULONG count = 1;
            for (const SAFEARRAYBOUND& bound : bounds) count *= bound.cElements;
            for (ULONG i = 0; i < count; ++i) {
                if (type == VT_I4) {
                    static_cast<int32_t*>(data)[i] = input.Coordinate();
                } else if (type == VT_R8) {
                    static_cast<double*>(data)[i] = double(input.Coordinate()) + 0.5 * (input.Byte() % 3);
                } else if (type == VT_BSTR) {
                    // The array takes over the string and frees it when the array itself is
                    // destroyed.
                    static_cast<BSTR*>(data)[i] = BstrFromAnsi(input.Text());
                } else {
                    // Elements are copies the array owns; nested arrays stay shallow.
                    TCallValues scratch;
                    // The depth grows by 2 here: an array at depth 0 may hold arrays at depth 2,
                    // whose own elements at depth 4 can only be simple values.
                    const VARIANT element = scratch.Make(input, depth + 2);
                    // scratch frees its values at the end of this iteration, so the element needs
                    // a full copy. Copying through references also keeps the array from holding a
                    // pointer into scratch's slots.
                    VariantCopyInd(&static_cast<VARIANT*>(data)[i], &element);
                }
            }
            // Must match the successful access above: an array that is still locked cannot be
            // destroyed, and the later VariantClear would leave it allocated.
            SafeArrayUnaccessData(array);
        }
        value.vt = VARTYPE(VT_ARRAY | type);
        value.parray = array;
        return value;
    }
    VARIANT ArrayReference(TCallInput& input, int depth) {
        const VARIANT target = Keep(ArrayOf(input, VT_VARIANT, depth));
        // One selector in four gives a valid slot that holds a null array. The target was kept
        // beforehand, so it is freed in that case too. Each slot is a separate heap object, so its
        // address stays the same when the vector grows.
        FArraySlots.push_back(std::make_unique<SAFEARRAY*>(input.Byte() % 4 == 0 ? nullptr : target.parray));
        VARIANT reference;
        VariantInit(&reference);
        reference.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
        reference.pparray = FArraySlots.back().get();
        return reference;
    }
    VARIANT VariantReference(TCallInput& input, int depth) {
        FVariantSlots.push_back(std::make_unique<VARIANT>(Make(input, depth + 1)));
        VARIANT reference;
        VariantInit(&reference);
        reference.vt = VT_BYREF | VT_VARIANT;
        // A nested reference adds its slot while Make runs, before this call's slot is pushed, so
        // back() is the slot made here.
        reference.pvarVal = FVariantSlots.back().get();
        return reference;
    }

    // The sole owners of the strings and arrays; these are the entries the destructor clears.
    std::vector<VARIANT> FOwned;
    std::vector<std::unique_ptr<SAFEARRAY*>> FArraySlots;
    std::vector<std::unique_ptr<VARIANT>> FVariantSlots;
};

using TCall = std::function<HRESULT(IPainter&, TCallInput&, TCallValues&)>;

// The result is initialised first and cleared whatever the status, so a getter that fails without
// touching it is handled like one that succeeds.
HRESULT ReadVariant(HRESULT (IPainter::*getter)(VARIANT*), IPainter& p) {
    VARIANT result;
    VariantInit(&result);
    const HRESULT status = (p.*getter)(&result);
    VariantClear(&result);
    return status;
}

HRESULT ReadInteger(HRESULT (IPainter::*getter)(int32_t*), IPainter& p) {
    int32_t value = 0;
    return (p.*getter)(&value);
}

// Getter and setter become two separate entries, so an input can read a property without having
// set it. As template arguments they need no capture in the lambdas.
template <HRESULT (IPainter::*Getter)(VARIANT*), HRESULT (IPainter::*Setter)(VARIANT)>
void AddVariantProperty(std::vector<TCall>& calls) {
    calls.push_back([](IPainter& p, TCallInput&, TCallValues&) { return ReadVariant(Getter, p); });
    calls.push_back([](IPainter& p, TCallInput& in, TCallValues& v) { return (p.*Setter)(v.Make(in)); });
}

// `argument` chooses which TCallInput method supplies the setter's value, so each property can
// have its own spread of numbers. It is captured by value because the entries outlive this call.
template <HRESULT (IPainter::*Getter)(int32_t*), HRESULT (IPainter::*Setter)(int32_t)>
void AddIntegerProperty(std::vector<TCall>& calls, int32_t (TCallInput::*argument)()) {
    calls.push_back([](IPainter& p, TCallInput&, TCallValues&) { return ReadInteger(Getter, p); });
    calls.push_back([argument](IPainter& p, TCallInput& in, TCallValues&) { return (p.*Setter)((in.*argument)()); });
}

template <HRESULT (IPainter::*Member)(VARIANT, int32_t, int32_t, int32_t)>
void AddRectangleMember(std::vector<TCall>& calls) {
    calls.push_back([](IPainter& p, TCallInput& in, TCallValues& v) {
        const VARIANT x1 = v.Make(in);
        // Separate declarators are evaluated left to right, so the same bytes always give the same
        // rectangle. Reading inside the argument list would leave the order to the compiler.
        const int32_t y1 = in.Coordinate(), x2 = in.Coordinate(), y2 = in.Coordinate();
        return (p.*Member)(x1, y1, x2, y2);
    });
}

template <HRESULT (IPainter::*Member)(VARIANT)>
void AddVariantMember(std::vector<TCall>& calls) {
    calls.push_back([](IPainter& p, TCallInput& in, TCallValues& v) { return (p.*Member)(v.Make(in)); });
}

template <HRESULT (IPainter::*Member)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>
void AddEightCoordinateMember(std::vector<TCall>& calls) {
    calls.push_back([](IPainter& p, TCallInput& in, TCallValues&) {
        std::array<int32_t, 8> c{};
        for (int32_t& value : c) value = in.Coordinate();
        return (p.*Member)(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    });
}

// One selector in four gives 0 to -255, the others 0 to 63.
int32_t PenWidthArgument(TCallInput& in) {
    // Wide pens are worth trying, but not so wide that one call outlasts the run.
    return in.Byte() % 4 == 0 ? -int32_t(in.Byte()) : int32_t(in.Byte() % 64);
}

// The table is built on first use and shared by all later runs; its entries keep nothing from any
// input. An entry's position is what a selector byte refers to, so inserting or reordering entries
// changes what saved inputs do. With the 50 entries here, byte 52 picks index 2, Set_Width.
const std::vector<TCall>& Calls() {
    static const std::vector<TCall> calls = [] {
        std::vector<TCall> c;
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) { return p.CreateImage(in.Side(), in.Side()); });
        // The sequence goes on with the same painter, so other members are also called after Free.
        c.push_back([](IPainter& p, TCallInput&, TCallValues&) { return p.Free(); });
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) { return p.Set_Width(in.Side()); });
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) { return p.Set_Height(in.Side()); });
        c.push_back([](IPainter& p, TCallInput&, TCallValues&) { return ReadVariant(&IPainter::Get_ClipRect, p); });
        c.push_back([](IPainter& p, TCallInput&, TCallValues&) { return ReadVariant(&IPainter::Get_PenPos, p); });
        c.push_back([](IPainter& p, TCallInput&, TCallValues&) { return p.Refresh(); });
        AddVariantProperty<&IPainter::Get_PenColor, &IPainter::Set_PenColor>(c);
        AddVariantProperty<&IPainter::Get_BrushColor, &IPainter::Set_BrushColor>(c);
        AddVariantProperty<&IPainter::Get_FontColor, &IPainter::Set_FontColor>(c);
        AddVariantProperty<&IPainter::Get_CopyMode, &IPainter::Set_CopyMode>(c);
        AddVariantProperty<&IPainter::Get_TextFlag, &IPainter::Set_TextFlag>(c);
        AddVariantProperty<&IPainter::Get_PenMode, &IPainter::Set_PenMode>(c);
        AddVariantProperty<&IPainter::Get_PenStyle, &IPainter::Set_PenStyle>(c);
        AddVariantProperty<&IPainter::Get_BrushStyle, &IPainter::Set_BrushStyle>(c);
        AddVariantProperty<&IPainter::Get_FontCharset, &IPainter::Set_FontCharset>(c);
        c.push_back([](IPainter& p, TCallInput&, TCallValues&) { return ReadInteger(&IPainter::Get_PenWidth, p); });
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) { return p.Set_PenWidth(PenWidthArgument(in)); });
        AddIntegerProperty<&IPainter::Get_FontSize, &IPainter::Set_FontSize>(c, &TCallInput::Full);
        AddIntegerProperty<&IPainter::Get_FontStyle, &IPainter::Set_FontStyle>(c, &TCallInput::Coordinate);
        c.push_back([](IPainter& p, TCallInput&, TCallValues&) {
            BSTR name = nullptr;
            const HRESULT status = p.Get_FontName(&name);
            // name starts as null and SysFreeString accepts null, so a failed read needs no
            // separate path.
            SysFreeString(name);
            return status;
        });
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) {
            // The local owns the string and outlives the call that borrows it.
            OleString name(in.Text());
            return p.Set_FontName(name.Get());
        });
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) { return p.MoveTo(in.Coordinate(), in.Coordinate()); });
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) { return p.LineTo(in.Coordinate(), in.Coordinate()); });
        AddEightCoordinateMember<&IPainter::Arc>(c);
        AddEightCoordinateMember<&IPainter::Chord>(c);
        AddEightCoordinateMember<&IPainter::Pie>(c);
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) {
            std::array<int32_t, 6> v{};
            for (int32_t& value : v) value = in.Coordinate();
            return p.RoundRect(v[0], v[1], v[2], v[3], v[4], v[5]);
        });
        AddRectangleMember<&IPainter::Rectangle>(c);
        AddRectangleMember<&IPainter::Ellipse>(c);
        AddRectangleMember<&IPainter::FillRect>(c);
        AddRectangleMember<&IPainter::FrameRect>(c);
        AddVariantMember<&IPainter::Polyline>(c);
        AddVariantMember<&IPainter::PolyBezier>(c);
        AddVariantMember<&IPainter::PolyBezierTo>(c);
        AddVariantMember<&IPainter::Polygon>(c);
        AddVariantMember<&IPainter::SetCanvasColor>(c);
        c.push_back([](IPainter& p, TCallInput& in, TCallValues&) {
            VARIANT result;
            VariantInit(&result);
            const int32_t x = in.Coordinate(), y = in.Coordinate();
            const HRESULT status = p.Get_PixelColor(x, y, &result);
            VariantClear(&result);
            return status;
        });
        c.push_back([](IPainter& p, TCallInput& in, TCallValues& v) {
            const int32_t x = in.Coordinate(), y = in.Coordinate();
            return p.Set_PixelColor(x, y, v.Make(in));
        });
        return c;
    }();
    return calls;
}

}  // namespace

// Plays one sequence on a fresh painter. The leading bytes choose the starting image; after that
// each call takes a selector byte followed by whatever its arguments read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCallInput input(data, size);
    IPainter* painter = new TPainter();
    // One selector in eight skips the image, so members also run on a painter that never had one.
    // Empty input takes this path too and makes no calls at all.
    if (input.Byte() % 8 != 0) painter->CreateImage(int32_t(input.Byte() % MaxCanvasSide) + 1, int32_t(input.Byte() % MaxCanvasSide) + 1);
    const std::vector<TCall>& calls = Calls();
    for (size_t n = 0; n < MaxCalls && !input.AtEnd(); ++n) {
        const TCall& call = calls[input.Byte() % calls.size()];
        // Declared inside the loop so that the arguments are freed before the next call. A painter
        // that kept a pointer to one of them would then be using freed memory, which a memory
        // checker can report.
        TCallValues values;
        // S_OK is 0 and failures are negative, so a positive status such as S_FALSE (1) stops the
        // run.
        const HRESULT status = call(*painter, input, values);
        // Every member answers with success or a failure status, nothing else.
        if (status != S_OK && status >= 0) __builtin_trap();
        // Drops the thread's current error object, so an error from this call is not carried into
        // the next one or the next run.
        SetErrorInfo(0, nullptr);
    }
    painter->Release();
    return 0;
}
