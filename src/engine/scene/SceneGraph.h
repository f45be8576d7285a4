#pragma once
// Owner of all scenes and the one place where the lifecycle of nodes and
// components is carried out: activation walks (parents first), deactivation
// and destruction walks (children first), the start queue, the per-frame tick
// lists and the deferred-destroy queue. Tree changes made by hooks during a
// walk take effect at once but never make the walk visit a node twice or a
// destroyed object at all.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Node;
class Scene;
struct ComponentType;

class SceneGraph {
public:
    SceneGraph();
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    /// The graph of the running application.
    static SceneGraph& Get();

    // Scenes.
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene* DontDestroyScene() const { return ddol_.get(); }
    Scene* AssetScene() const { return assets_.get(); }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    /// A new scene that is not loaded: its nodes stay inactive until AttachScene.
    std::unique_ptr<Scene> NewDetachedScene(std::string name);
    /// Makes the scene loaded (its active roots wake up) and, if `makeActive`, the active scene.
    Scene* AttachScene(std::unique_ptr<Scene> scene, bool makeActive);
    /// Destroys every root of the scene now and removes it.
    void UnloadScene(Scene* scene);
    /// Moves a root node (or the root of the given node) to the scene that survives loads.
    void DontDestroyOnLoad(Node* node);

    // Nodes and components.
    Node* CreateNode(std::string name, Node* parent, Scene* scene = nullptr);
    Component* AddComponent(Node* node, const ComponentType& type);
    void SetActive(Node* node, bool active);
    void SetEnabled(Component* component, bool enabled);
    void SetParent(Node* node, Node* parent, bool worldPositionStays);
    void MoveToRoots(Node* node, Scene* scene);
    /// Deep copy with components and fields; references inside the copied
    /// tree point to the copies. The copy's root is named "<name>(Clone)".
    Node* Instantiate(const Node* original, Node* parent, bool worldPositionStays);

    /// Deferred to the end of the frame.
    void Destroy(Object* object);
    /// Carried out now (shutdown, tests, scene unload).
    void DestroyImmediate(Object* object);

    // Frame phases, called by the application.
    void RunStarts();
    /// True when a component waits for a Start that the next frame runs.
    bool StartsDue() const;
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();
    /// Every component of the loaded scenes (and the survivors' scene), in creation order.
    void ForEachLiveComponent(const std::function<void(Component&)>& fn);
    /// Destroys everything (application shutdown).
    void Shutdown();

    /// Called by the scheduler and tweens before an object is freed.
    using DestroyListener = std::function<void(Object&)>;
    void SetDestroyListener(DestroyListener l) { onDestroyed_ = std::move(l); }

private:
    bool IsLive(const Scene* scene) const;
    bool ShouldBeActive(const Node* node) const;
    void Activate(Node* node);
    void Deactivate(Node* node);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void RefreshActivation(Node* node);
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* c);
    void CallOnDestroyTree(Node* node);
    void InvalidateTree(Node* node);
    std::unique_ptr<Node> Detach(Node* node);
    void Attach(std::unique_ptr<Node> node, Node* parent, Scene* scene, int index = -1);
    void SetSceneRecursive(Node* node, Scene* scene);
    void Safe(Component* c, const char* hook, const std::function<void()>& fn);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> ddol_;
    std::unique_ptr<Scene> assets_;
    Scene* activeScene_ = nullptr;

    std::vector<std::shared_ptr<ObjectLife>> components_;
    std::vector<std::shared_ptr<ObjectLife>> startQueue_;
    std::vector<std::shared_ptr<ObjectLife>> destroyQueue_;
    DestroyListener onDestroyed_;
    bool shuttingDown_ = false;
};

}  // namespace engine
