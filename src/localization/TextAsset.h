#pragma once
// A text file as the language records hold it: its name and its contents.
// In content JSON it is written as the content path of the file, read when
// the record loads; an asset bundle hands its text assets over directly.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/reflect/FieldCodec.h"

namespace Localization {

struct TextAsset {
    std::string name;
    std::string text;
    bool present = false;

    static TextAsset From(std::string name, std::string text) {
        return {std::move(name), std::move(text), true};
    }
    explicit operator bool() const { return present; }
};

}  // namespace Localization

namespace engine {

/// A content path; an empty or unreadable one leaves the file absent (Resources logs why).
template <>
struct FieldCodec<Localization::TextAsset> {
    static nlohmann::json Dump(const Localization::TextAsset& v, RefCodec&) { return v.name; }
    static bool Load(const nlohmann::json& j, Localization::TextAsset& v, RefCodec&) {
        if (!j.is_string()) return false;
        v = {};
        v.name = j.get<std::string>();
        if (v.name.empty()) return true;
        if (auto text = Resources::LoadText(v.name))
            v = Localization::TextAsset::From(v.name, *text);
        return true;
    }
};

}  // namespace engine
