/*
 * Takes a snapshot of the loaded scenes as JSON and writes it to a file or a named pipe. The
 * scenes' roots are walked recursively, with each node's fields, components and children nested
 * inside its own object, and nodes awaiting destruction are left out together with their subtrees.
 * Component fields come from the same Reflect() hook that content loading uses, so a field not
 * listed there does not appear. The whole text is built before the output is opened.
 */
#include "engine/scene/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Find.h"
#include "engine/scene/PathRefCodec.h"
#include "engine/ui/Camera.h"

namespace engine {
namespace {

/// Rounded so that float noise does not make two identical runs differ.
double Round(float v) {
    // Two decimals are kept: 12.3456 becomes 1235 / 100 = 12.35. Dividing as a double keeps the
    // printed number short, where a float widened afterwards would show extra digits.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

nlohmann::json ScreenRect(const Node& node) {
    const Rect r = node.transform.GetRect();
    const Matrix2D& m = node.transform.LocalToWorldMatrix();
    // Under rotation any corner may be the outermost one, so all four are transformed and the
    // result is the box around them.
    const Vector2 corners[] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector2& c : corners) {
        const Vector2 canvas = m.MultiplyPoint(c) * Camera::pixelsPerUnit;
        // Moves the origin from the centre to the top left and turns y downwards. With a reference
        // resolution of 1920 by 1080, canvas point (0, 0) becomes (960, 540) and (-960, 540)
        // becomes (0, 0).
        const Vector2 ref{canvas.x + Camera::referenceResolution.x / 2,
                          Camera::referenceResolution.y / 2 - canvas.y};
        x0 = std::min(x0, ref.x);
        y0 = std::min(y0, ref.y);
        x1 = std::max(x1, ref.x);
        y1 = std::max(y1, ref.y);
    }
    return {Round(x0), Round(y0), Round(x1 - x0), Round(y1 - y0)};
}

nlohmann::json DumpRoots(const std::vector<std::unique_ptr<Node>>& roots) {
    // Created as an array explicitly, because a default json value is null and an empty list would
    // be written as null instead of [].
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : roots) {
        if (!r->IsPendingDestroy()) out.push_back(DumpNode(*r));
    }
    return out;
}

}  // namespace

nlohmann::json DumpNode(const Node& node) {
    nlohmann::json j;
    j["name"] = node.name;
    if (!node.tag.empty()) j["tag"] = node.tag;
    j["active"] = node.ActiveSelf();
    j["activeInHierarchy"] = node.ActiveInHierarchy();
    j["rect"] = ScreenRect(node);
    const RectTransform& t = node.transform;
    j["pos"] = {Round(t.AnchoredPosition().x), Round(t.AnchoredPosition().y)};
    j["scale"] = {Round(t.LocalScale().x), Round(t.LocalScale().y)};
    j["rot"] = Round(t.LocalRotation());
    // The codec is based at this node, so a new one is made for each node. It takes a mutable
    // pointer, hence the cast.
    PathRefCodec refs(const_cast<Node*>(&node), {}, "dump");
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : node.Components()) {
        Component* comp = c.get();
        nlohmann::json fields = DumpFields([comp](FieldVisitor& v) { comp->Reflect(v); }, refs);
        // Set after the reflected fields, so these two keys win over a component field named
        // "type" or "enabled".
        fields["type"] = std::string(comp->TypeName());
        fields["enabled"] = comp->Enabled();
        comps.push_back(std::move(fields));
    }
    j["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (const auto& child : node.Children()) {
        if (!child->IsPendingDestroy()) kids.push_back(DumpNode(*child));
    }
    j["children"] = std::move(kids);
    return j;
}

nlohmann::json DumpLoadedScenes() {
    nlohmann::json scenes = nlohmann::json::array();
    SceneGraph& g = SceneGraph::Get();
    for (const auto& s : g.LoadedScenes())
        scenes.push_back({{"name", s->Name()}, {"roots", DumpRoots(s->Roots())}});
    // The scene of surviving nodes is not among the loaded scenes, so it is added separately, as
    // the last entry.
    scenes.push_back({{"name", g.DontDestroyScene()->Name()},
                      {"roots", DumpRoots(g.DontDestroyScene()->Roots())}});
    nlohmann::json dump{{"scenes", scenes}};
    // What the sound output is doing now, as the mixer reports it.
    if (Application::HasCurrent())
        dump["audio"] = {
            {"musicPlaying", Application::Current().GetBackend().Audio().IsMusicPlaying()}};
    return dump;
}

bool WriteSceneDump(const std::filesystem::path& file) {
    // An indent of 1 spreads the values over separate lines, so two dumps can be compared line by
    // line. dump() throws on a string that is not valid UTF-8.
    const std::string text = DumpLoadedScenes().dump(1) + "\n";
    std::error_code ec;
    // With the error code overload a missing file gives false instead of an exception, and the
    // normal replacement below creates it.
    if (std::filesystem::is_fifo(file, ec)) {
        // A reader waits on the pipe (a test driving the program): write into it, not over it.
        std::ofstream out(file);
        out << text;
        if (out) return true;
        Log::Errorf("[Engine] cannot write the scene dump to {}", file.string());
        return false;
    }
    std::string error;
    if (SafeFile::TryReplace(file, text, {}, &error)) return true;
    Log::Errorf("[Engine] cannot write the scene dump to {}: {}", file.string(), error);
    return false;
}

}  // namespace engine
