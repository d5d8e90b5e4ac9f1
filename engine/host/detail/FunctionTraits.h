// Deduces the parameter and result types of a callable, so host methods and
// proxy handlers can be written as plain typed lambdas.
#pragma once
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/host/HostObject.h"
#include "engine/host/JavaValue.h"

namespace engine::host::detail {

template <class F>
struct FunctionTraits : FunctionTraits<decltype(&std::decay_t<F>::operator())> {};

template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::remove_cvref_t<A>...>;
};
template <class C, class R, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FunctionTraits<R (C::*)(A...)> : FunctionTraits<R (*)(A...)> {};

// shared_ptr<Derived> of a host object travels as a plain object.
template <class R>
struct BridgeResult {
    using type = R;
};
template <class D>
    requires std::is_base_of_v<HostObject, D>
struct BridgeResult<std::shared_ptr<D>> {
    using type = HostObjectPtr;
};

template <class Tuple>
struct JavaTypesOf;
template <class... A>
struct JavaTypesOf<std::tuple<A...>> {
    static std::vector<JavaType> Get() { return {JavaTypeOf<A>::value...}; }
};

template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
    using type = std::tuple<Rest...>;
};

// Calls `f(pre..., args...)` with the arguments unpacked to the parameter
// types in `Tuple`; the caller has already matched the types.
template <class Tuple, class F, std::size_t... I, class... Pre>
JavaValue ApplyArgs(F& f, const JavaArgs& args, std::index_sequence<I...>, Pre&... pre) {
    using R = typename FunctionTraits<F>::Result;
    if constexpr (std::is_void_v<R>) {
        f(pre..., args[I].template get<std::tuple_element_t<I, Tuple>>()...);
        return JavaValue();
    } else {
        using B = typename BridgeResult<std::remove_cvref_t<R>>::type;
        return JavaValue(B(f(pre..., args[I].template get<std::tuple_element_t<I, Tuple>>()...)));
    }
}

template <class F>
JavaType ResultTypeOf() {
    using R = std::remove_cvref_t<typename FunctionTraits<F>::Result>;
    if constexpr (std::is_void_v<R>)
        return JavaType::Void;
    else
        return JavaTypeOf<typename BridgeResult<R>::type>::value;
}

}  // namespace engine::host::detail
