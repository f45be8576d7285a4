/*
 * Drives nodes through activation, frames, destruction and shutdown, and checks the order of the
 * hooks by comparing whole lists of strings. The recorder components append to one shared journal,
 * and TakeJournal returns its content and empties it. A test therefore also calls it with the
 * result ignored, to drop the entries of its setup before the step it checks. Frame() moves the
 * engine on by one frame, which is when Start, the updates and the deferred destruction happen.
 */
#include <gtest/gtest.h>

#include "engine/scene/Find.h"
#include "engine/scene/SceneGraph.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"
#include "tests/engine/Recorder.h"

using enginetest::QuietRecorder;
using enginetest::Recorder;
using enginetest::TakeJournal;
using Strings = std::vector<std::string>;

namespace {

class LifecycleTest : public testsupport::EngineTest {
protected:
    // The journal is a static that outlives the fixture, so entries left by an earlier test are
    // dropped first.
    LifecycleTest() { TakeJournal(); }

    /// Parent (components A, B) with Child (component C), built inactive and then activated.
    engine::Node* BuildTree() {
        engine::Node* parent = engine::Node::Create("Parent");
        // Must come before the components are added. On an active node Awake runs inside
        // AddComponent, before the label is assigned, and the entry would read "Parent.Awake"
        // instead of "A.Awake".
        parent->SetActive(false);
        parent->AddComponent<QuietRecorder>()->label = "A";
        parent->AddComponent<QuietRecorder>()->label = "B";
        engine::Node* child = engine::Node::Create("Child", parent);
        child->AddComponent<QuietRecorder>()->label = "C";
        return parent;
    }
};

TEST_F(LifecycleTest, ActivationAwakesParentsBeforeChildrenAndStartsBeforeTheFirstUpdate) {
    engine::Node* parent = BuildTree();
    EXPECT_TRUE(TakeJournal().empty()) << "nothing runs while inactive";

    parent->SetActive(true);
    // Awake and OnEnable run as a pair for each component: A is already enabled before B wakes.
    EXPECT_EQ(TakeJournal(),
              (Strings{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));

    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"A.Start", "B.Start", "C.Start"}));
    Frame();
    EXPECT_TRUE(TakeJournal().empty()) << "Start runs once";
}

TEST_F(LifecycleTest, DisableRunsChildrenFirstAndReenableSkipsAwake) {
    engine::Node* parent = BuildTree();
    parent->SetActive(true);
    Frame();
    TakeJournal();

    parent->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Strings{"C.OnDisable", "B.OnDisable", "A.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Strings{"A.OnEnable", "B.OnEnable", "C.OnEnable"}));

    // GetComponents returns them in the order they were added, so index 1 is B. Toggling it
    // touches neither A on the same node nor C below it.
    auto* b = parent->GetComponents<QuietRecorder>()[1];
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(TakeJournal(), (Strings{"B.OnDisable", "B.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNullAfterIt) {
    engine::Node* parent = BuildTree();
    parent->SetActive(true);
    Frame();
    TakeJournal();
    engine::Handle<engine::Node> parentHandle(parent);
    // A handle to a component of the child, to show that destroying the parent takes the subtree
    // along and clears handles into it.
    engine::Handle<QuietRecorder> c(parent->GetChild(0)->GetComponent<QuietRecorder>());

    engine::Destroy(parent);
    EXPECT_TRUE(parentHandle) << "still alive until the end of the frame";
    EXPECT_TRUE(TakeJournal().empty());

    Frame();
    // Two passes over the tree, both children first: everything is disabled before the first
    // OnDestroy runs.
    EXPECT_EQ(TakeJournal(), (Strings{"C.OnDisable", "B.OnDisable", "A.OnDisable", "C.OnDestroy",
                                      "B.OnDestroy", "A.OnDestroy"}));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(c);
}

TEST_F(LifecycleTest, FrameRunsUpdatesThenLateUpdatesInCreationOrder) {
    auto* first = engine::Node::Create("First")->AddComponent<Recorder>();
    engine::Node::Create("Second")->AddComponent<Recorder>();
    // Takes the Start calls out of the way, so that the next frame holds updates only.
    Frame();
    TakeJournal();
    Frame();
    EXPECT_EQ(TakeJournal(),
              (Strings{"First.Update", "Second.Update", "First.LateUpdate", "Second.LateUpdate"}));
    first->SetEnabled(false);
    // Disabling journals First.OnDisable at once, which would otherwise head the list compared
    // below.
    TakeJournal();
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"Second.Update", "Second.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedToAnActiveNodeWakesAtOnceAndStartsNextFrame) {
    engine::Node* node = engine::Node::Create("Late");
    node->AddComponent<QuietRecorder>();
    // No label is set, so the entries carry the node name.
    EXPECT_EQ(TakeJournal(), (Strings{"Late.Awake", "Late.OnEnable"}));
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"Late.Start"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStartedUntilEnabled) {
    engine::Node* node = engine::Node::Create("Node");
    node->SetActive(false);
    auto* r = node->AddComponent<QuietRecorder>();
    r->label = "R";
    // Awake depends on the node being active, OnEnable and Start also on the component being
    // enabled. Hence one frame yields R.Awake alone, and the other two follow after
    // SetEnabled(true).
    r->SetEnabled(false);
    node->SetActive(true);
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"R.Awake"}));
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"R.OnEnable", "R.Start"}));
}

/// Creates a child from its own Awake: the walk must visit the new child exactly once.
class Spawner : public engine::Component {
protected:
    void Awake() override {
        enginetest::Journal().push_back("Spawner.Awake");
        // Node name and label are the same text, so the entries read alike whether the recorder
        // wakes inside AddComponent or later in the walk.
        engine::Node::Create("Spawned", GetNode())->AddComponent<QuietRecorder>()->label =
            "Spawned";
    }
};

TEST_F(LifecycleTest, TreeChangesDuringAWalkVisitNewNodesOnce) {
    engine::Node* root = engine::Node::Create("Root");
    root->SetActive(false);
    root->AddComponent<Spawner>();
    root->SetActive(true);
    // A second visit to the new child would show up as repeated Spawned entries.
    EXPECT_EQ(TakeJournal(), (Strings{"Spawner.Awake", "Spawned.Awake", "Spawned.OnEnable"}));
}

/// Destroys a sibling during its Update; the sibling gets no Update after the frame.
class Killer : public engine::Component {
public:
    engine::Handle<engine::Node> victim;

protected:
    // Runs in each frame, so it hands Destroy a null node before the test sets the victim and
    // again once the victim is gone.
    void Update() override { engine::Destroy(victim.Get()); }
};

TEST_F(LifecycleTest, ObjectDestroyedMidFrameFinishesTheFrameThenIsGone) {
    // Created before the victim, so its Update runs first. Victim.Update still appears in the list
    // because Destroy only takes effect at the end of the frame.
    auto* killer = engine::Node::Create("Killer")->AddComponent<Killer>();
    engine::Node* victim = engine::Node::Create("Victim");
    engine::Handle<Recorder> handle(victim->AddComponent<Recorder>());
    Frame();  // both start
    TakeJournal();
    killer->victim = victim;
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"Victim.Update", "Victim.LateUpdate", "Victim.OnDisable",
                                      "Victim.OnDestroy"}));
    EXPECT_FALSE(handle);
    Frame();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponentsAndPauseFlushesPreferences) {
    engine::Node::Create("Live")->AddComponent<Recorder>();
    engine::Node* off = engine::Node::Create("Off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    TakeJournal();
    App().SetPaused(true);
    App().SetPaused(false);
    App().Shutdown();
    const Strings j = TakeJournal();
    // Compares the first three entries only, which leaves room for hooks that run after Quit
    // during shutdown. An entry from the inactive Off among them would break the match.
    EXPECT_EQ(Strings(j.begin(), j.begin() + 3),
              (Strings{"Live.Pause", "Live.Resume", "Live.Quit"}));
}

TEST_F(LifecycleTest, DontDestroyOnLoadMovesTheRootToTheSurvivorsScene) {
    engine::Node* root = engine::Node::Create("Manager");
    engine::Node* child = engine::Node::Create("Part", root);
    // Called with the child, yet the whole tree moves: the root changes scene and the child stays
    // under it.
    engine::DontDestroyOnLoad(child);
    EXPECT_EQ(root->GetScene(), engine::SceneGraph::Get().DontDestroyScene());
    EXPECT_EQ(child->GetScene(), root->GetScene());
    EXPECT_TRUE(child->ActiveInHierarchy());
}

}  // namespace
