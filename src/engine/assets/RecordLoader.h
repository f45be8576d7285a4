#pragma once
// Plain records (settings, themes) from JSON content files: the record's
// Reflect lists its fields; references inside are content paths.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/scene/PathRefCodec.h"

namespace engine {

/// Loads fields of `record` from a JSON object; false (logged) when any value was unusable.
template <class T>
bool LoadRecordFrom(const nlohmann::json& j, T& record, std::string_view where) {
    PathRefCodec refs(nullptr, {}, std::string(where));
    return LoadFields(
        j, [&](FieldVisitor& v) { record.Reflect(v); }, refs, where);
}

/// Reads a record from a content JSON file; empty (logged) when the file is missing or not JSON.
template <class T>
std::optional<T> LoadRecord(std::string_view path) {
    auto doc = Resources::LoadJson(path);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        Log::Errorf("[Resources] {} is not a JSON object", path);
        return std::nullopt;
    }
    T record{};
    LoadRecordFrom(*doc, record, path);
    return record;
}

}  // namespace engine
