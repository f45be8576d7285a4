#pragma once
// Names of an enumeration's values, for content files and dumps. Specialise
// EnumNames<T> with a `values` array of {value, "Name"} pairs; enumerations
// without names are read and written as integers.

#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
struct EnumNames {
    static constexpr bool defined = false;
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && EnumNames<T>::defined;

template <NamedEnum T>
constexpr std::string_view EnumToString(T value) {
    for (auto& [v, name] : EnumNames<T>::values) {
        if (v == value) return name;
    }
    return {};
}

template <NamedEnum T>
constexpr bool EnumFromString(std::string_view text, T& out) {
    for (auto& [v, name] : EnumNames<T>::values) {
        if (name == text) {
            out = v;
            return true;
        }
    }
    return false;
}

}  // namespace engine

/// Declares the names of an enumeration's values, e.g.
///   ENGINE_ENUM_NAMES(GameMode, {GameMode::Tutorial, "Tutorial"}, ...)
/// Use at global scope.
#define ENGINE_ENUM_NAMES(Type, ...)                                                 \
    template <>                                                                      \
    struct engine::EnumNames<Type> {                                                 \
        static constexpr bool defined = true;                                        \
        static constexpr std::pair<Type, std::string_view> values[] = {__VA_ARGS__}; \
    }
