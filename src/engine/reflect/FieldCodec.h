/*
 * Picks, at compile time and from the field's type, how a value becomes JSON and how JSON is
 * checked and turned back. Containers and records recurse: a vector calls its element's codec, and
 * a record goes through DumpFields or LoadFields, which visit its fields and land in these codecs
 * again. The same RefCodec is handed down the whole way, so references nested in lists and records
 * are encoded like those at the top. Load answers false for JSON it cannot use, and NumberAs makes
 * the range check for numbers, Vector2 and enumerations.
 */
#pragma once
// How each kind of field value is written to and read from JSON. Specialise
// FieldCodec<T> for new value kinds (assets do so next to their types).

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/EnumNames.h"

namespace engine {

class FieldVisitor;
class RefCodec;
class Node;
class Component;

/// Writes the fields that `reflect` visits into a JSON object.
nlohmann::json DumpFields(const std::function<void(FieldVisitor&)>& reflect, RefCodec& refs);
/// Reads the fields that `reflect` visits from a JSON object; returns false
/// when any value had the wrong shape (those fields keep their values). Keys
/// in `ignoredKeys` are not reported as unknown.
bool LoadFields(const nlohmann::json& object, const std::function<void(FieldVisitor&)>& reflect,
                RefCodec& refs, std::string_view what,
                const std::vector<std::string_view>& ignoredKeys = {});

/// A JSON number as `T` when `T` holds it exactly (integers) or without
/// overflow (floating point); false for anything else, never a wrapped value.
template <class T>
bool NumberAs(const nlohmann::json& j, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        // For a float, 1e39 is refused here, before the cast. Lost precision is accepted.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(d);
        return true;
    } else {
        // Must come first: is_number_integer is also true for unsigned values, and those above the
        // int64 maximum would not survive the signed read below. With T = uint8_t, 255 passes and
        // 300 fails.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (!std::in_range<T>(i)) return false;
            out = static_cast<T>(i);
            return true;
        }
        if (!j.is_number_float()) return false;
        // Whole floats ("3.0") within range; the bounds are exact powers of two.
        const double d = j.get<double>();
        constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
        // Maximum plus one as an exclusive bound: 256 for uint8_t. For int64_t the maximum already
        // rounds up to 2^63 as a double, and adding 1 leaves it there, so `d < hi` still keeps the
        // cast in range.
        constexpr double hi = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!(d >= lo && d < hi) || std::floor(d) != d) return false;
        out = static_cast<T>(d);
        return true;
    }
}

template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
};

// Left undefined, so a field of a type without a codec does not compile. `Enable` is the slot the
// enable_if specialisations below select on.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static nlohmann::json Dump(bool v, RefCodec&) { return v; }
    // Integers are read as flags, zero false and anything else true; 1.0 and "true" are refused.
    static bool Load(const nlohmann::json& j, bool& v, RefCodec&) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<long long>() != 0;
        else
            return false;
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static nlohmann::json Dump(T v, RefCodec&) { return v; }
    static bool Load(const nlohmann::json& j, T& v, RefCodec&) { return NumberAs(j, v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static nlohmann::json Dump(T v, RefCodec&) { return v; }
    static bool Load(const nlohmann::json& j, T& v, RefCodec&) { return NumberAs(j, v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static nlohmann::json Dump(T v, RefCodec&) {
        if constexpr (NamedEnum<T>) {
            // A value missing from the table falls through to its integer, which Load below
            // refuses for a named enumeration.
            if (auto name = EnumToString(v); !name.empty()) return std::string(name);
        }
        return static_cast<long long>(v);
    }
    static bool Load(const nlohmann::json& j, T& v, RefCodec&) {
        if constexpr (NamedEnum<T>) {
            // Only the named values: a number between them is no value of the enumeration.
            if (j.is_string()) return EnumFromString(j.get<std::string>(), v);
            std::underlying_type_t<T> n{};
            // NumberAs alone would take 1.0, so the integer check comes first. NumberAs then
            // rejects numbers the underlying type cannot hold, before the table is searched.
            if (!j.is_number_integer() || !NumberAs(j, n)) return false;
            for (auto& [value, name] : EnumNames<T>::values) {
                if (static_cast<std::underlying_type_t<T>>(value) == n) {
                    v = value;
                    return true;
                }
            }
            return false;
        } else {
            std::underlying_type_t<T> n{};
            if (!j.is_number_integer() || !NumberAs(j, n)) return false;
            v = static_cast<T>(n);
            return true;
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static nlohmann::json Dump(const std::string& v, RefCodec&) { return v; }
    static bool Load(const nlohmann::json& j, std::string& v, RefCodec&) {
        if (j.is_null())
            v.clear();
        else if (j.is_string())
            v = j.get<std::string>();
        else
            return false;
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static nlohmann::json Dump(Vector2 v, RefCodec&) { return {v.x, v.y}; }
    static bool Load(const nlohmann::json& j, Vector2& v, RefCodec&) {
        // Filled first and copied last, so [1, "x"] does not leave half a vector behind.
        Vector2 out;
        if (!j.is_array() || j.size() != 2 || !NumberAs(j[0], out.x) || !NumberAs(j[1], out.y))
            return false;
        v = out;
        return true;
    }
};

/// Colours are written "#rrggbbaa"; "#rrggbb", "#rgb" and [r, g, b, a] in 0..1 are read too.
template <>
struct FieldCodec<Color> {
    static nlohmann::json Dump(Color c, RefCodec&);
    static bool Load(const nlohmann::json& j, Color& c, RefCodec&);
};

template <>
struct FieldCodec<nlohmann::json> {
    static nlohmann::json Dump(const nlohmann::json& v, RefCodec&) { return v; }
    static bool Load(const nlohmann::json& j, nlohmann::json& v, RefCodec&) {
        v = j;
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static nlohmann::json Dump(const std::vector<T>& v, RefCodec& refs) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::Dump(e, refs));
        return out;
    }
    static bool Load(const nlohmann::json& j, std::vector<T>& v, RefCodec& refs) {
        if (j.is_null()) {
            v.clear();
            return true;
        }
        if (!j.is_array()) return false;
        std::vector<T> out(j.size());
        bool ok = true;
        // Load stands left of `&&` so that it runs for each element even after a failure. As
        // integers, [1, "x", 3] gives {1, 0, 3} and false: positions hold, and the list replaces
        // the old one all the same.
        for (std::size_t i = 0; i < j.size(); ++i)
            ok = FieldCodec<T>::Load(j[i], out[i], refs) && ok;
        v = std::move(out);
        return ok;
    }
};

/// std::vector<bool> packs its bits, so it needs its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
    static nlohmann::json Dump(const std::vector<bool>& v, RefCodec&) {
        nlohmann::json out = nlohmann::json::array();
        for (bool b : v) out.push_back(b);
        return out;
    }
    // All or nothing, unlike the general vector: one bad element, or null in place of the array,
    // fails and leaves `v` alone.
    static bool Load(const nlohmann::json& j, std::vector<bool>& v, RefCodec& refs) {
        if (!j.is_array()) return false;
        std::vector<bool> out;
        for (const auto& e : j) {
            bool b = false;
            if (!FieldCodec<bool>::Load(e, b, refs)) return false;
            out.push_back(b);
        }
        v = std::move(out);
        return true;
    }
};

template <Reflectable T>
requires(!std::is_base_of_v<Component, T>) struct FieldCodec<T> {
    static nlohmann::json Dump(T& v, RefCodec& refs) {
        return DumpFields([&v](FieldVisitor& fv) { v.Reflect(fv); }, refs);
    }
    // Serves const callers such as the vector codec. The same Reflect also loads, so it is not
    // const; the cast relies on a Reflect that only hands its fields to the visitor.
    static nlohmann::json Dump(const T& v, RefCodec& refs) { return Dump(const_cast<T&>(v), refs); }
    // Loads in place: fields the object omits keep their values, and those read before a bad one
    // stay changed.
    static bool Load(const nlohmann::json& j, T& v, RefCodec& refs) {
        if (!j.is_object()) return false;
        return LoadFields(
            j, [&v](FieldVisitor& fv) { v.Reflect(fv); }, refs, "record");
    }
};

namespace detail {
// Plain functions defined in FieldCodec.cpp, so that the Handle<T> template below can use RefCodec
// while it is only declared here.
nlohmann::json EncodeNodeRef(RefCodec& refs, const Node* node);
Node* DecodeNodeRef(RefCodec& refs, const nlohmann::json& j);
nlohmann::json EncodeComponentRef(RefCodec& refs, const Component* c);
Component* DecodeComponentRef(RefCodec& refs, const nlohmann::json& j,
                              bool (*accept)(const Component*));
}  // namespace detail

template <>
struct FieldCodec<Handle<Node>> {
    static nlohmann::json Dump(const Handle<Node>& h, RefCodec& refs);
    static bool Load(const nlohmann::json& j, Handle<Node>& h, RefCodec& refs);
};

template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Handle<T>> {
    // A function without state, so its address can cross into the non-template RefCodec and still
    // test for T.
    static bool Accept(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    static nlohmann::json Dump(const Handle<T>& h, RefCodec& refs) {
        return detail::EncodeComponentRef(refs, h.Get());
    }
    static bool Load(const nlohmann::json& j, Handle<T>& h, RefCodec& refs) {
        Component* c = detail::DecodeComponentRef(refs, j, &Accept);
        // The cast is needed to get from Component* to T*. Null JSON empties the handle and
        // succeeds; a failed lookup empties it and returns false.
        h = c ? dynamic_cast<T*>(c) : nullptr;
        return j.is_null() || static_cast<bool>(h);
    }
};

}  // namespace engine
