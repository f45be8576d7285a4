#pragma once
// Limits on JSON read from outside the program. The walks over a document
// (scene building, field loading, copies, log dumps) recurse once per level,
// so a document nested deeper than anything our content needs is refused
// before any of them runs.

#include <cstddef>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct JsonLimits {
    /// Far above the deepest content file (a scene of nested panels), far
    /// below what the stack holds.
    static constexpr std::size_t kMaxDepth = 100;

    /// True when no value of `doc` lies deeper than `maxDepth` levels. Walks
    /// with its own stack, so any depth is safe to measure.
    static bool WithinDepth(const nlohmann::json& doc, std::size_t maxDepth = kMaxDepth);
};

}  // namespace engine
