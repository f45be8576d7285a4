#pragma once
// The built-in resource loader: assets by path under the content folder,
// cached. Missing or broken assets are logged with their path and return
// empty values; they never throw.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Sprite.h"

namespace engine {

class Node;

class Resources {
public:
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();
    /// Full path of a content path; content paths never leave the content folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    static bool Exists(std::string_view path);
    /// Lets the content path `path` (under "external/") name the file `file` outside the
    /// content folder: an image that arrived at run time (an ad's creative). Other paths are
    /// refused with a log line.
    static bool MapExternal(std::string_view path, std::filesystem::path file);

    static Sprite LoadSprite(std::string_view path);
    static AudioClip LoadAudioClip(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    /// JSON text of the file `path`; empty (logged) when malformed or nested too deep.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view path);
    /// A template (node tree) from a JSON file; it lives in the asset scene and
    /// is never active. Copy it with Instantiate.
    static Node* LoadTemplate(std::string_view path);
    /// The content path a template root was loaded from, or empty.
    static std::string TemplatePathOf(const Node* node);

    static void ClearCache();
};

}  // namespace engine
