#pragma once
// The frame's drawing as a flat list, built from the scene graph: loaded
// scenes in load order, then the scene of nodes that survive loads; in each,
// its root canvases by sorting order (ties keep hierarchy order), and under
// each canvas a pre-order walk (later is on top). Inactive nodes, disabled
// components and fully transparent graphics are left out; nodes outside any
// canvas and the asset scene are never drawn. The list keeps its storage
// between frames, so building it does not allocate once it has grown.
// A right-to-left paragraph (its first letter is) mirrors its label's alignment.

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class Canvas;
class Node;
class Image;
class Scene;
class Text;

/// Where an anchor goes for a right-to-left paragraph: left and right swap.
TextAnchor MirroredAnchor(TextAnchor anchor);

class DrawList {
public:
    /// Rebuilds the list from the running scene graph.
    void Build();
    /// Rebuilds the list with what `root` and everything under it would draw
    /// if all of it were active and opaque (a screen before it opens, its
    /// templates and hidden parts included), in place.
    void BuildAhead(const Node& root);
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    /// A hash of everything a command draws (place, colour, sprite, text and
    /// style): commands with equal hashes draw the same pixels, so a frame need
    /// only redraw where the hashes differ from the last frame's.
    static std::uint64_t Hash(const DrawCommand& command);
    /// The player's text size: every label's font size is multiplied by it.
    static inline float textScale = 1.0f;

private:
    struct RootCanvas {
        const Node* node;
        int sortingOrder;
        float alphaAbove;
    };

    void AddScene(const Scene& scene);
    void CollectCanvases(const Node* node, float alphaAbove);
    void AddTree(const Node* node, float alphaAbove);
    void AddImage(const Image& image, float alpha);
    void AddText(const Text& text, float alpha);
    DrawCommand* Begin(DrawCommand::Kind kind, const Node* node, Color color, float alpha);

    std::vector<DrawCommand> commands_;
    std::vector<RootCanvas> canvases_;
    bool ahead_ = false;
};

}  // namespace engine
