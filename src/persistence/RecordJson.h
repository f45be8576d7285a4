#pragma once
// Plain records to JSON and back, member by member. A record lists its members
// once, for reading and writing alike:
//
//   struct Chest {
//       std::string id;
//       int gems = 0;
//       template <class Self, class F>
//       static void Fields(Self& self, F&& field) {
//           field("id", self.id);
//           field("gems", self.gems);
//       }
//   };
//
// Members may be numbers, booleans, strings, enumerations, records,
// std::optional (none is null), std::vector, std::map keyed by string, and
// nlohmann::ordered_json (taken as it is). Reading is tolerant where asked: a
// member that fails to convert is recorded with its JSON path and skipped,
// and the rest of the record is still read.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace StandardModules::Utils {

namespace recordjson_detail {
struct AnyField {
    template <class M>
    void operator()(std::string_view, M&) const {}
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
}  // namespace recordjson_detail

template <class T>
concept JsonRecord = requires(T& t, const T& c, recordjson_detail::AnyField f) {
    T::Fields(t, f);
    T::Fields(c, f);
};

/// A member that could not be converted; `what()` is the reason, `Path()` where.
class JsonConversionError : public std::runtime_error {
public:
    JsonConversionError(const std::string& reason, std::string path)
        : std::runtime_error(reason), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class RecordJson {
public:
    using Json = nlohmann::ordered_json;

    /// Which members a record leaves out when written.
    enum class Omit { Nulls, NullsAndDefaults };

    /// Where conversion failures go: thrown at once, or collected as
    /// "_" + reason + " for: " + path, one after another.
    class Errors {
    public:
        explicit Errors(bool collect) : collect_(collect) {}
        /// Returns false (the value was not converted) when collecting; throws otherwise.
        bool Fail(const std::string& reason, const std::string& path) {
            if (!collect_) throw JsonConversionError(reason, path);
            text_ += "_" + reason + " for: " + path;
            return false;
        }
        bool Collecting() const { return collect_; }
        const std::string& Text() const { return text_; }

    private:
        bool collect_;
        std::string text_;
    };

    template <class T>
    static Json ToJson(const T& value, Omit omit) {
        using namespace recordjson_detail;
        if constexpr (JsonRecord<T>) {
            Json object = Json::object();
            T::Fields(value, [&](std::string_view name, const auto& member) {
                Json j = ToJson(member, omit);
                if (!IsOmitted(j, omit)) object[std::string(name)] = std::move(j);
            });
            return object;
        } else if constexpr (IsOptional<T>::value) {
            return value ? ToJson(*value, omit) : Json();
        } else if constexpr (IsVector<T>::value) {
            Json array = Json::array();
            for (const auto& element : value) array.push_back(ToJson(element, omit));
            return array;
        } else if constexpr (IsStringMap<T>::value) {
            Json object = Json::object();
            for (const auto& [key, element] : value) object[key] = ToJson(element, omit);
            return object;
        } else {
            return Json(value);
        }
    }

    /// Compact text; bytes that are not UTF-8 become U+FFFD rather than failing.
    static std::string Dump(const Json& j) {
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    /// Reads `j` into `out`, moving from `j`. Null leaves `out` as it was, and a null
    /// element of an array or map is no element. Returns
    /// false when the value itself failed (members of a record fail on their own).
    template <class T>
    static bool ReadInto(Json& j, T& out, const std::string& path, Errors& errors) {
        using namespace recordjson_detail;
        if (j.is_null()) return true;
        if constexpr (JsonRecord<T>) {
            if (!j.is_object()) return errors.Fail(TypeMessage("object", j), path);
            T::Fields(out, [&](std::string_view name, auto& member) {
                if (auto it = j.find(std::string(name)); it != j.end())
                    ReadInto(*it, member, MemberPath(path, name), errors);
            });
            return true;
        } else if constexpr (IsOptional<T>::value) {
            typename T::value_type value{};
            if (!ReadInto(j, value, path, errors)) return false;
            out = std::move(value);
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return errors.Fail(TypeMessage("array", j), path);
            out.clear();
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (j[i].is_null()) continue;
                typename T::value_type element{};
                if (ReadInto(j[i], element, fmt::format("{}[{}]", path, i), errors))
                    out.push_back(std::move(element));
            }
            return true;
        } else if constexpr (IsStringMap<T>::value) {
            if (!j.is_object()) return errors.Fail(TypeMessage("object", j), path);
            out.clear();
            for (auto& [key, value] : j.items()) {
                if (value.is_null()) continue;
                typename T::mapped_type element{};
                if (ReadInto(value, element, MemberPath(path, key), errors))
                    out.insert_or_assign(key, std::move(element));
            }
            return true;
        } else if constexpr (std::is_same_v<T, Json>) {
            out = std::move(j);
            return true;
        } else {
            return ReadScalar(j, out, path, errors);
        }
    }

private:
    static bool IsOmitted(const Json& j, Omit omit) {
        if (j.is_null()) return true;
        if (omit == Omit::Nulls) return false;
        if (j.is_boolean()) return !j.get<bool>();
        if (j.is_number_integer()) return j.get<std::int64_t>() == 0;
        if (j.is_number()) return j.get<double>() == 0;
        if (j.is_string()) return j.get_ref<const std::string&>().empty();
        return false;
    }

    static std::string TypeMessage(std::string_view expected, const Json& j) {
        return fmt::format("type must be {}, but is {}", expected, j.type_name());
    }

    static std::string MemberPath(const std::string& parent, std::string_view name) {
        const bool plain = !name.empty() && name.find_first_of(".[]' \"") == std::string::npos;
        if (!plain) return fmt::format("{}['{}']", parent, name);
        return parent.empty() ? std::string(name) : fmt::format("{}.{}", parent, name);
    }

    template <class T>
    static bool ReadScalar(Json& j, T& out, const std::string& path, Errors& errors) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return errors.Fail(TypeMessage("boolean", j), path);
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number()) return errors.Fail(TypeMessage("number", j), path);
            std::optional<T> value = WholeNumber<T>(j);
            if (!value) return errors.Fail(fmt::format("value {} does not fit", j.dump()), path);
            out = *value;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return errors.Fail(TypeMessage("number", j), path);
            const double d = j.get<double>();
            if (d < std::numeric_limits<T>::lowest() || d > std::numeric_limits<T>::max())
                return errors.Fail(fmt::format("value {} does not fit", j.dump()), path);
            out = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return errors.Fail(TypeMessage("string", j), path);
            out = std::move(j.get_ref<std::string&>());
        } else {
            try {
                j.get_to(out);
            } catch (const nlohmann::json::exception& e) {
                return errors.Fail(e.what(), path);
            }
        }
        return true;
    }

    // A whole number within T's range, from any JSON number; none otherwise.
    template <class T>
    static std::optional<T> WholeNumber(const Json& j) {
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
            return static_cast<T>(u);
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (!std::in_range<T>(i)) return std::nullopt;
            return static_cast<T>(i);
        }
        const double d = j.get<double>();
        // Bounds as doubles: exact powers of two, so the comparison is exact.
        const double low = std::is_signed_v<T> ? -std::ldexp(1.0, Limits::digits) : 0.0;
        const double high = std::ldexp(1.0, Limits::digits);
        if (!(d >= low && d < high) || std::trunc(d) != d) return std::nullopt;
        return static_cast<T>(d);
    }
};

}  // namespace StandardModules::Utils
