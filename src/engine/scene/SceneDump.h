#pragma once
// The node trees of the loaded scenes as JSON, for tests and debugging:
// names, active flags, rectangles (reference units from the canvas's
// top-left, y down) and every component's reflected fields. The output is
// deterministic: the same run gives the same bytes.

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

nlohmann::json DumpNode(const Node& node);
/// {"scenes": [{"name": ..., "roots": [...]}, ...]}, the survivors' scene last.
nlohmann::json DumpLoadedScenes();
bool WriteSceneDump(const std::filesystem::path& file);

}  // namespace engine
