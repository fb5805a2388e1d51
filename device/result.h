#pragma once

// The one answer to "did it work": the value a function made, or the error
// that stopped it. The error is a small struct of its area: a kind the caller
// decides on, and the details (names, paths, numbers, the system's words).
// TResult<void, E> answers only whether it worked; made empty, it worked.

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tonvale {

template <typename E> const E& NoError() {
    static const E None{};
    return None;
}

template <typename T, typename E> class [[nodiscard]] TResult {
    static_assert(!std::is_same_v<T, E>, "a value and an error of one type cannot be told apart");

public:
    TResult(T Value) : FHeld(std::in_place_index<0>, std::move(Value)) {}
    TResult(E Error) : FHeld(std::in_place_index<1>, std::move(Error)) {}

    bool Ok() const { return FHeld.index() == 0; }
    explicit operator bool() const { return Ok(); }
    // Asked of a failure, Value throws std::bad_variant_access.
    const T& Value() const& { return std::get<0>(FHeld); }
    T& Value() & { return std::get<0>(FHeld); }
    T&& Value() && { return std::get<0>(std::move(FHeld)); }
    // Asked of a success, the empty error.
    const E& Error() const { return Ok() ? NoError<E>() : std::get<1>(FHeld); }

private:
    std::variant<T, E> FHeld;
};

template <typename E> class [[nodiscard]] TResult<void, E> {
public:
    TResult() = default;
    TResult(E Error) : FError(std::move(Error)) {}

    bool Ok() const { return !FError; }
    explicit operator bool() const { return Ok(); }
    // Asked of a success, the empty error.
    const E& Error() const { return FError ? *FError : NoError<E>(); }

private:
    std::optional<E> FError;
};

} // namespace tonvale
