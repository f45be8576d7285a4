/*
 * Turns content paths into sprites, clips, text, JSON and node templates. A path first goes
 * through Resolve, which picks a mapped external file or a place under the root; file contents are
 * then read under a size cap and parsed. Sprites, clips and templates are kept in one process-wide
 * cache keyed by the path as spelled, while text and JSON are read afresh on each call. The field
 * codecs at the end store assets as their paths and load them back through the same cache.
 */
#include "engine/assets/Resources.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ImageSizeReader.h"
#include "engine/assets/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

struct Cache {
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<const SpriteData>, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> clips;
    std::map<std::string, Handle<Node>, std::less<>> templates;
    // Paths whose templates are being built right now; LoadTemplate uses it to stop endless
    // recursion.
    std::set<std::string, std::less<>> loadingTemplates;
};

Cache& C() {
    static Cache c;
    return c;
}

// Upper bounds per kind of content file, far above any shipped one: a damaged install (a
// link to a device, a FIFO, a runaway file) must not take the memory or stop the start.
constexpr std::uintmax_t kMaxImageBytes = 32u << 20;
constexpr std::uintmax_t kMaxSceneBytes = 16u << 20;
constexpr std::uintmax_t kMaxTemplateBytes = 4u << 20;
constexpr std::uintmax_t kMaxTextBytes = 8u << 20;

// Judges by the content path, not the file on disk, and tests the extension first: "scenes/a.png"
// gets the 32 MiB image cap, not the 16 MiB scene cap.
std::uintmax_t CapOf(std::string_view path) {
    if (path.ends_with(".png") || path.ends_with(".svg")) return kMaxImageBytes;
    if (path.starts_with("scenes/")) return kMaxSceneBytes;
    if (path.starts_with("templates/")) return kMaxTemplateBytes;
    return kMaxTextBytes;
}

std::optional<std::string> ReadFile(const std::filesystem::path& p, std::string_view path) {
    std::error_code ec;
    // A missing file gives an empty result silently, since the callers log it; a file that exists
    // but is refused is logged below with the reason.
    if (!std::filesystem::exists(p, ec)) return std::nullopt;
    std::string error;
    auto bytes = SafeFile::ReadRegular(p, CapOf(path), &error);
    if (!bytes) Log::Errorf("[Resources] refused {}: {}", path, error);
    return bytes;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    // Cache keys don't include the root, so entries from the old folder would otherwise answer for
    // the new one.
    ClearCache();
    C().root = std::move(root);
}

const std::filesystem::path& Resources::ContentRoot() {
    return C().root;
}

namespace {
std::map<std::string, std::filesystem::path, std::less<>>& ExternalFiles() {
    static std::map<std::string, std::filesystem::path, std::less<>> files;
    return files;
}
constexpr std::string_view kExternalPrefix = "external/";
}  // namespace

// The ".." test is a plain substring search, so even "external/a..b.png" is refused. Mapping a
// path again replaces its earlier file.
bool Resources::MapExternal(std::string_view path, std::filesystem::path file) {
    if (!path.starts_with(kExternalPrefix) || path.find("..") != std::string_view::npos) {
        Log::Errorf("[Resources] refused external path: \"{}\"", path);
        return false;
    }
    ExternalFiles()[std::string(path)] = std::move(file);
    // Makes the next LoadSprite read the new file; Sprites already handed out keep their old data
    // through the shared pointer.
    C().sprites.erase(std::string(path));
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) {
    // Mapped files lie outside the root, so they are answered before the containment check.
    if (auto it = ExternalFiles().find(path); it != ExternalFiles().end()) return it->second;
    // Normalising first folds inner ".." parts: "a/../b" becomes "b" and passes, while "a/../../b"
    // becomes "../b" and is refused by its first element.
    const std::filesystem::path rel = std::filesystem::path(path).lexically_normal();
    if (path.empty() || rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
        Log::Errorf("[Resources] refused path outside the content folder: \"{}\"", path);
        return std::nullopt;
    }
    return C().root / rel;
}

bool Resources::Exists(std::string_view path) {
    auto full = Resolve(path);
    return full && std::filesystem::exists(*full);
}

// Callers of one path share one SpriteData, which is what makes their Sprites compare equal.
// Failures are not cached, so a later call tries the disk again; a sprite of unknown size is
// cached with 0 by 0.
Sprite Resources::LoadSprite(std::string_view path) {
    Cache& c = C();
    if (auto it = c.sprites.find(path); it != c.sprites.end()) return Sprite(it->second);
    auto full = Resolve(path);
    auto bytes = full ? ReadFile(*full, path) : std::nullopt;
    if (!bytes) {
        Log::Errorf("[Resources] sprite not found: {}", path);
        return {};
    }
    auto data = std::make_shared<SpriteData>();
    data->path = std::string(path);
    const ImageSize size = path.ends_with(".svg") ? ImageSizeReader::FromSvg(*bytes, path)
                                                  : ImageSizeReader::FromPng(*bytes, path);
    data->width = size.width;
    data->height = size.height;
    c.sprites.emplace(std::string(path), data);
    return Sprite(data);
}

AudioClip Resources::LoadAudioClip(std::string_view path) {
    Cache& c = C();
    if (auto it = c.clips.find(path); it != c.clips.end()) return AudioClip(it->second);
    // Only existence is checked; the bytes are not read here, so a damaged sound still yields a
    // clip.
    if (!Exists(path)) {
        Log::Errorf("[Resources] audio clip not found: {}", path);
        return {};
    }
    auto data = std::make_shared<AudioClipData>(AudioClipData{std::string(path)});
    c.clips.emplace(std::string(path), data);
    return AudioClip(data);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto full = Resolve(path);
    if (!full) return std::nullopt;
    auto text = ReadFile(*full, path);
    if (!text) Log::Errorf("[Resources] text asset not found: {}", path);
    return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return ParseJson(*text, path);
}

// `path` serves only the log messages; nothing is read from disk.
std::optional<nlohmann::json> Resources::ParseJson(std::string_view text, std::string_view path) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Numbers beyond a double throw out_of_range, not parse_error.
        Log::Errorf("[Resources] malformed JSON in {}: {}", path, e.what());
        return std::nullopt;
    }
    if (!JsonLimits::WithinDepth(doc)) {
        Log::Errorf("[Resources] {} nests deeper than {} levels; not read", path,
                    JsonLimits::kMaxDepth);
        return std::nullopt;
    }
    return doc;
}

Node* Resources::LoadTemplate(std::string_view path) {
    Cache& c = C();
    // An entry whose handle no longer holds a node is passed over, and the template is built
    // again.
    if (auto it = c.templates.find(path); it != c.templates.end() && it->second)
        return it->second.Get();
    if (c.loadingTemplates.contains(path)) {
        Log::Errorf("[Resources] template {} contains itself", path);
        return nullptr;
    }
    auto doc = LoadJson(path);
    if (!doc) return nullptr;
    // Marked only after the JSON has loaded, so a failed read leaves no mark behind. If building A
    // asks for B and B asks for A, the inner call finds A in the set and returns null.
    c.loadingTemplates.emplace(path);
    Node* root = SceneLoader::BuildTemplate(*doc, path);
    c.loadingTemplates.erase(std::string(path));
    if (root) c.templates[std::string(path)] = Handle<Node>(root);
    return root;
}

// Compares node identity over all cached templates, so it finds roots only: a child inside a
// template, or a copy of one, gives an empty string.
std::string Resources::TemplatePathOf(const Node* node) {
    for (auto& [path, handle] : C().templates) {
        if (handle.Get() == node) return path;
    }
    return {};
}

// External mappings live in a separate map and survive this. Sprites and clips still held
// elsewhere stay valid, but compare unequal to ones loaded afterwards.
void Resources::ClearCache() {
    Cache& c = C();
    c.sprites.clear();
    c.clips.clear();
    c.templates.clear();
}

const std::string& Sprite::Path() const {
    // Static because the function returns a reference, which must outlive the call even for an
    // empty sprite.
    static const std::string empty;
    return data_ ? data_->path : empty;
}

nlohmann::json FieldCodec<Sprite>::Dump(const Sprite& s, RefCodec&) {
    if (!s) return nullptr;
    return s.Path();
}

// Null is a valid value meaning no sprite. A value of another type fails and leaves `s` untouched,
// whereas a path that can't be loaded fails and leaves `s` empty.
bool FieldCodec<Sprite>::Load(const nlohmann::json& j, Sprite& s, RefCodec&) {
    if (j.is_null()) {
        s = {};
        return true;
    }
    if (!j.is_string()) return false;
    s = Resources::LoadSprite(j.get<std::string>());
    return static_cast<bool>(s);
}

const std::string& AudioClip::Path() const {
    static const std::string empty;
    return data_ ? data_->path : empty;
}

nlohmann::json FieldCodec<AudioClip>::Dump(const AudioClip& c, RefCodec&) {
    // Null, not an empty string, so that Load reads an empty clip back as a success.
    if (!c) return nullptr;
    return c.Path();
}

bool FieldCodec<AudioClip>::Load(const nlohmann::json& j, AudioClip& c, RefCodec&) {
    if (j.is_null()) {
        c = {};
        return true;
    }
    if (!j.is_string()) return false;
    c = Resources::LoadAudioClip(j.get<std::string>());
    return static_cast<bool>(c);
}

}  // namespace engine
