#pragma once
// A value, or the reason there is none: what a function below the shell that can fail
// returns (src/README.md, "Failures, one way per layer"). A small stand-in for C++23's
// std::expected, which no toolchain of the project offers in C++20; it keeps its names, so a
// later switch is a rename. Asking for what is not there is a fault of the program, a
// std::logic_error, never undefined behaviour.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace dji {

// The reason an Expected holds instead of a value: `return Unexpected(reason);`.
template <class E>
class Unexpected {
public:
    explicit Unexpected(E error) : error_(std::move(error)) {}
    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

template <class T, class E>
class Expected;

namespace expected_detail {

template <class U>
inline constexpr bool isUnexpected = false;
template <class E>
inline constexpr bool isUnexpected<Unexpected<E>> = true;
template <class U>
inline constexpr bool isExpected = false;
template <class T, class E>
inline constexpr bool isExpected<Expected<T, E>> = true;

// What an Expected's value is made from: anything that makes a T, but an Expected or an
// Unexpected.
template <class U, class T>
concept makesValue = std::is_constructible_v<T, U> && !isExpected<std::remove_cvref_t<U>> &&
                     !isUnexpected<std::remove_cvref_t<U>>;
template <class G, class E>
concept makesError = std::is_constructible_v<E, G>;

inline void requireValue(bool hasValue) {
    if (!hasValue) throw std::logic_error("Expected::value() of an error");
}
inline void requireError(bool hasValue) {
    if (hasValue) throw std::logic_error("Expected::error() of a value");
}

}  // namespace expected_detail

// A T, or the E that says why there is none. Nodiscard: a result that reports a failure is
// read.
template <class T, class E>
class [[nodiscard]] Expected {
public:
    template <expected_detail::makesValue<T> U = T>
    Expected(U&& value) : held_(std::in_place_index<0>, std::forward<U>(value)) {}
    template <expected_detail::makesError<E> G>
    Expected(Unexpected<G> error) : held_(std::in_place_index<1>, std::move(error).error()) {}

    bool has_value() const { return held_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return held<0>(*this); }
    const T& value() const& { return held<0>(*this); }
    T&& value() && { return std::move(held<0>(*this)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(value()); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const& { return held<1>(*this); }
    E&& error() && { return std::move(held<1>(*this)); }

private:
    // Alternative `index` of `self`, a const or a mutable Expected.
    template <size_t index, class Self>
    static auto& held(Self& self) {
        if constexpr (index == 0) {
            expected_detail::requireValue(self.has_value());
        } else {
            expected_detail::requireError(self.has_value());
        }
        return *std::get_if<index>(&self.held_);
    }

    std::variant<T, E> held_;  // by index: T and E may be the same type
};

// Done, or the E that says why not.
template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    template <expected_detail::makesError<E> G>
    Expected(Unexpected<G> error) : error_(std::in_place, std::move(error).error()) {}

    bool has_value() const { return !error_.has_value(); }
    explicit operator bool() const { return has_value(); }
    void value() const { expected_detail::requireValue(has_value()); }

    const E& error() const& {
        expected_detail::requireError(has_value());
        return *error_;
    }
    E&& error() && {
        expected_detail::requireError(has_value());
        return std::move(*error_);
    }

private:
    std::optional<E> error_;
};

}  // namespace dji
