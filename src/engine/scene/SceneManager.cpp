/*
 * Loads scenes by name, either in one call or spread over frames. Both ways read the JSON, build a
 * detached scene and then swap it in through Activate, which raises the events. Asynchronous
 * operations wait in a shared list that Update advances by at most one stage per call, so a load
 * needs at least three calls.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
// Ownership is shared with the caller of LoadSceneAsync, so an operation can still be queried
// after it leaves this list.
std::vector<std::shared_ptr<AsyncOperation>>& Pending() {
    static std::vector<std::shared_ptr<AsyncOperation>> ops;
    return ops;
}
}  // namespace

Event<Scene*>& SceneManager::sceneLoaded() {
    static Event<Scene*> e;
    return e;
}

Event<Scene*, Scene*>& SceneManager::activeSceneChanged() {
    static Event<Scene*, Scene*> e;
    return e;
}

std::optional<nlohmann::json> SceneManager::ReadScene(std::string_view name) {
    auto doc = Resources::LoadJson("scenes/" + std::string(name) + ".json");
    if (!doc) Log::Errorf("[SceneManager] Scene '{}' couldn't be loaded", name);
    return doc;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    SceneGraph& graph = SceneGraph::Get();
    Scene* previous = graph.ActiveScene();
    std::vector<Scene*> old;
    // Copied first because UnloadScene removes entries from the very list being walked.
    for (auto& s : graph.LoadedScenes()) old.push_back(s.get());
    for (Scene* s : old) graph.UnloadScene(s);
    Scene* now = graph.AttachScene(std::move(scene), true);
    Log::Infof("[SceneManager] Scene '{}' loaded", now->Name());
    sceneLoaded().Raise(now);
    activeSceneChanged().Raise(previous == now ? nullptr : previous, now);
}

// Reading and building come before Activate, so a failure leaves the current scenes in place.
bool SceneManager::LoadScene(std::string_view name) {
    auto doc = ReadScene(name);
    if (!doc) return false;
    auto scene = SceneLoader::BuildScene(*doc, std::string(name));
    if (!scene) return false;
    Activate(std::move(scene));
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = std::string(name);
    Pending().push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() {
    return SceneGraph::Get().ActiveScene();
}

void SceneManager::Update() {
    // Works on a copy, since handlers run by Activate may start another load and grow the list.
    // Such a load gets its first stage in the next Update.
    auto ops = Pending();
    for (auto& op : ops) {
        switch (op->stage_) {
            case 0:
                // A failed read still moves on; the next stage finds no document and marks the
                // operation failed.
                op->doc_ = ReadScene(op->name_);
                op->progress_ = 0.45f;
                op->stage_ = 1;
                break;
            case 1:
                if (op->doc_) op->built_ = SceneLoader::BuildScene(*op->doc_, op->name_);
                op->doc_.reset();
                if (!op->built_) {
                    op->failed_ = op->done_ = true;
                    op->stage_ = 3;
                    break;
                }
                op->progress_ = 0.9f;
                op->stage_ = 2;
                break;
            case 2:
                // A held operation stays in the list at 0.9, so Loading() remains true.
                if (!op->allowSceneActivation) break;
                Activate(std::move(op->built_));
                // Set after Activate, so event handlers still see the operation as not done.
                op->progress_ = 1.0f;
                op->done_ = true;
                op->stage_ = 3;
                break;
            default:
                break;
        }
    }
    std::erase_if(Pending(), [](auto& op) { return op->done_; });
}

bool SceneManager::Loading() {
    return !Pending().empty();
}

void SceneManager::Reset() {
    Pending().clear();
}

}  // namespace engine
