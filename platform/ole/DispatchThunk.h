// Generates, from a pointer to an interface's member function, the thunk that a type description
// carries for it: C++ cannot call a function-table entry generically, so each entry gets a small
// function that unpacks the converted arguments and makes the virtual call.
#pragma once
#include "platform/ole/TypeInfo.h"
#include <array>
#include <cstddef>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

namespace DispatchThunkDetail {

// An [in] argument of a C++ type, taken from its converted VARIANT.
template <class T>
struct TInArg;
template <>
struct TInArg<int32_t> {
    static constexpr TParamType Type = TParamType::I4;
    static int32_t From(VARIANT& v) { return v.lVal; }
};
template <>
struct TInArg<BSTR> {
    static constexpr TParamType Type = TParamType::BSTR;
    static BSTR From(VARIANT& v) { return v.bstrVal; }
};
template <>
struct TInArg<VARIANT> {
    static constexpr TParamType Type = TParamType::VARIANT;
    static VARIANT From(VARIANT& v) { return v; }
};

// The [out, retval] argument: storage for the call, then stored into the result VARIANT.
template <class P>
struct TResultSlot;
template <>
struct TResultSlot<int32_t*> {
    static constexpr TParamType Type = TParamType::I4;
    int32_t Value = 0;
    int32_t* Pointer(VARIANT*) { return &Value; }
    void Store(VARIANT* result) {
        result->vt = VT_I4;
        result->lVal = Value;
    }
};
template <>
struct TResultSlot<BSTR*> {
    static constexpr TParamType Type = TParamType::BSTR;
    BSTR Value = nullptr;
    BSTR* Pointer(VARIANT*) { return &Value; }
    void Store(VARIANT* result) {
        result->vt = VT_BSTR;
        result->bstrVal = Value;
    }
};
template <>
struct TResultSlot<VARIANT*> {
    static constexpr TParamType Type = TParamType::VARIANT;
    VARIANT* Pointer(VARIANT* result) { return result; }
    void Store(VARIANT*) {}
};

// Whether the last argument is the [out, retval] one: a pointer to one of the result types (a BSTR is
// a pointer too, but an [in] argument).
template <class T>
struct TIsResultPointer : std::false_type {};
template <>
struct TIsResultPointer<int32_t*> : std::true_type {};
template <>
struct TIsResultPointer<BSTR*> : std::true_type {};
template <>
struct TIsResultPointer<VARIANT*> : std::true_type {};

template <class Tuple, size_t N = std::tuple_size_v<Tuple>>
struct TLastIsResult : TIsResultPointer<std::tuple_element_t<N - 1, Tuple>> {};
template <class Tuple>
struct TLastIsResult<Tuple, 0> : std::false_type {};

template <class Method>
struct TMethod;

template <class C, class... A>
struct TMethod<HRESULT (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr size_t Count = sizeof...(A);
    static constexpr bool HasResult = TLastIsResult<Args>::value;
    static constexpr size_t InCount = HasResult ? Count - 1 : Count;

    template <size_t I>
    using In = TInArg<std::remove_cv_t<std::tuple_element_t<I, Args>>>;

    template <size_t... I>
    static constexpr std::array<TParamType, Count> Types(std::index_sequence<I...>) {
        if constexpr (HasResult) {
            return {In<I>::Type..., TResultSlot<std::tuple_element_t<Count - 1, Args>>::Type};
        } else {
            return {In<I>::Type...};
        }
    }

    template <auto Member, size_t... I>
    static HRESULT Call(C* object, VARIANT* args, VARIANT* result, std::index_sequence<I...>) {
        if constexpr (HasResult) {
            TResultSlot<std::tuple_element_t<Count - 1, Args>> slot;
            const HRESULT status = (object->*Member)(In<I>::From(args[I])..., slot.Pointer(result));
            if (SUCCEEDED(status)) slot.Store(result);
            return status;
        } else {
            (void)result;
            return (object->*Member)(In<I>::From(args[I])...);
        }
    }
};

}  // namespace DispatchThunkDetail

template <auto Member>
HRESULT DispatchThunk(void* instance, VARIANT* args, VARIANT* result) {
    using M = DispatchThunkDetail::TMethod<decltype(Member)>;
    auto* object = static_cast<typename M::Class*>(instance);
    return M::template Call<Member>(object, args, result, std::make_index_sequence<M::InCount>());
}

template <auto Member>
inline constexpr auto DispatchThunkTypes = [] {
    using M = DispatchThunkDetail::TMethod<decltype(Member)>;
    return M::Types(std::make_index_sequence<M::InCount>());
}();

// One function of a type description, its thunk and C++ types taken from the member.
template <auto Member>
constexpr TFuncDesc DescribeFunc(DISPID memberId, const char* name, TInvokeKindDesc kind,
                                 std::span<const TParamDesc> params, const TParamDesc* result,
                                 const char* helpString) {
    return {memberId,
            name,
            kind,
            params.data(),
            uint16_t(params.size()),
            result,
            helpString,
            &DispatchThunk<Member>,
            DispatchThunkTypes<Member>.data(),
            uint16_t(DispatchThunkTypes<Member>.size())};
}
