/*
 * Measures how deeply a JSON document nests, using a heap-held list of pending values in place of
 * recursion.
 */
#include "engine/assets/JsonLimits.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

bool JsonLimits::WithinDepth(const nlohmann::json& doc, std::size_t maxDepth) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&doc, 0}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) continue;
        // Only arrays and objects count as levels: with maxDepth 1, [1] passes and [[1]] fails.
        if (depth + 1 > maxDepth) return false;
        for (const auto& child : *value) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

}  // namespace engine
