#pragma once
// Scenes by name ("scenes/<name>.json" under the content folder), loaded now
// or asynchronously with progress and activation held back. Loading a scene
// unloads every other loaded scene except the one of nodes that survive loads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace engine {

class Scene;

class AsyncOperation {
public:
    /// 0..0.9 while loading; stays at 0.9 while activation is held back; 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// False when the scene file is missing or malformed (the operation ends without a scene).
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }
    /// Set false to hold the loaded scene back until it is set true again.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string name_;
    int stage_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::optional<nlohmann::json> doc_;
    std::unique_ptr<Scene> built_;
};

class SceneManager {
public:
    /// Loads and activates now; false when the scene cannot be read.
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();

    /// Raised after a scene has been activated.
    static Event<Scene*>& sceneLoaded();
    /// Raised with the previous and the new active scene.
    static Event<Scene*, Scene*>& activeSceneChanged();

    /// Application only: advances asynchronous loads, once per frame.
    static void Update();
    /// True while an asynchronous load is under way (it advances every frame).
    static bool Loading();
    static void Reset();

private:
    static std::optional<nlohmann::json> ReadScene(std::string_view name);
    static void Activate(std::unique_ptr<Scene> scene);
};

}  // namespace engine
