/*
 * Loads small scenes from the test content folder and checks what the loader builds: nodes,
 * component fields, references between nodes, button bindings and the swap from one scene to the
 * next. The fixture registers two component types by name before a test loads a scene, since the
 * scene data refers to components and handlers by those names. Waking components write to a
 * journal shared across tests, so it is emptied at the start and again wherever only later entries
 * matter. Reparenting is tested apart, on nodes built in code.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "tests/engine/Recorder.h"

using Strings = std::vector<std::string>;

namespace {

class TestTile : public engine::Component {
public:
    std::string label;
    engine::Handle<engine::Node> self;
    engine::Handle<engine::Node> face;
    // The loader reaches fields through these names, so they must match the keys in the scene and
    // template data.
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("self", self);
        v.Field("face", face);
    }

protected:
    // The label in the entry shows that fields are filled before Awake runs: the second scene is
    // expected to log "second.Awake", not ".Awake".
    void Awake() override { enginetest::Journal().push_back(label + ".Awake"); }
};

class TestController : public engine::Component {
public:
    engine::Handle<engine::Text> title;
    engine::Handle<TestTile> tile;
    Strings calls;
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("title", title);
        v.Field("tile", tile);
    }
    void OnPlay(int n) { calls.push_back("play " + std::to_string(n)); }
    void OnPlain() { calls.push_back("plain"); }
};

class SceneTest : public testsupport::EngineTest {
protected:
    SceneTest() : EngineTest(1.0 / 60.0, TESSIVO_TEST_CONTENT_DIR) {
        auto& r = engine::ComponentRegistry::Get();
        r.Register<TestTile>("TestTile");
        // Button bindings find their methods through these strings. One handler takes an int and
        // the other nothing, so both call shapes are covered.
        r.Register<TestController>("TestController")
            .Handler("OnPlay", &TestController::OnPlay)
            .Handler("OnPlain", &TestController::OnPlain);
        enginetest::TakeJournal();
    }
    // Looks the component up afresh on each call, so the result belongs to the scene active at
    // that moment. A scene with a root named "Controller" must be loaded first; the result is null
    // if that root lacks the component.
    TestController* Controller() {
        return engine::SceneManager::GetActiveScene()
            ->FindRoot("Controller")
            ->GetComponent<TestController>();
    }
};

TEST_F(SceneTest, LoadsNodesComponentsFieldsAndReferencesByPath) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("First"));
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    EXPECT_EQ(scene->Name(), "First");
    TestController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->title);
    EXPECT_EQ(controller->title->text, "Hello");
    EXPECT_EQ(controller->title->fontSize, 64);

    engine::Node* tile = scene->FindByPath("/Canvas/Tile A");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(controller->tile.Get(), tile->GetComponent<TestTile>());
    EXPECT_EQ(tile->tag, "tile") << "copied from the template";
    EXPECT_EQ(tile->transform.AnchoredPosition(), (engine::Vector2{-200, 300}))
        << "rect overridden";
    auto* t = tile->GetComponent<TestTile>();
    EXPECT_EQ(t->label, "override") << "field overridden";
    // A reference inside a template must point into the copy. If it still pointed at the
    // template's own node, changes made through it would miss the tile on screen.
    EXPECT_EQ(t->self.Get(), tile) << "template-internal reference remapped to the copy";
    EXPECT_EQ(t->face.Get(), tile->Find("Face"));
    EXPECT_EQ(tile->Find("Face")->GetComponent<engine::Image>()->color,
              (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(tile->Find("Face")->transform.Size(), (engine::Vector2{90, 90}));
    EXPECT_FALSE(scene->FindByPath("/Canvas/Hidden")->ActiveSelf());
}

TEST_F(SceneTest, ButtonBindingsCallHandlersByNameWithTheirArgument) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("First"));
    Frame();
    // Input events carry screen points while the button is placed in canvas units, hence the
    // conversion.
    const engine::Vector2 play = engine::Camera::CanvasToScreenPoint({0, -300});
    engine::Input::Push({engine::InputEvent::Type::PointerDown, 0, play});
    // Press and release are queued before the same frame, so one frame must recognise the whole
    // click. The 7 appears nowhere in the test code; it comes from the binding in the scene.
    engine::Input::Push({engine::InputEvent::Type::PointerUp, 0, play});
    Frame();
    EXPECT_EQ(Controller()->calls, (Strings{"play 7", "plain"}));
}

TEST_F(SceneTest, AsyncLoadHoldsActivationBackUntilAllowed) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("First"));
    // Drops the entries of the first scene, so the empty check below speaks only of the second.
    enginetest::TakeJournal();
    engine::Node* keeper = engine::Node::Create("Keeper");
    engine::DontDestroyOnLoad(keeper);
    // A handle turns false once its node is destroyed, which a raw pointer could not show.
    engine::Handle<engine::Node> oldRoot(
        engine::SceneManager::GetActiveScene()->FindRoot("Canvas"));

    auto op = engine::SceneManager::LoadSceneAsync("Second");
    // Must be set before the first frame runs, or the scene could activate during the five frames
    // below.
    op->allowSceneActivation = false;
    Frame(5);
    // Progress halts at 0.9 while activation is held back; the last tenth stands for activation
    // itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(enginetest::Journal().empty())
        << "nothing of the new scene wakes before activation";
    EXPECT_TRUE(oldRoot);

    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Second");
    EXPECT_EQ(enginetest::TakeJournal(), (Strings{"second.Awake"}));
    EXPECT_FALSE(oldRoot) << "the old scene is unloaded";
    EXPECT_TRUE(keeper->ActiveInHierarchy()) << "survivors stay";
}

TEST_F(SceneTest, MissingOrMalformedScenesFailWithALogLine) {
    EXPECT_FALSE(engine::SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(logs.Contains("Scene 'Nowhere' couldn't be loaded"));
    auto op = engine::SceneManager::LoadSceneAsync("Broken");
    Frame(3);
    // A failed load also counts as done, so callers must check failed() before relying on the new
    // scene.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(logs.Contains("malformed JSON"));
}

}  // namespace

namespace {

class ReparentTest : public testsupport::EngineTest {};

TEST_F(ReparentTest, ParentingANodeWhereItAlreadyIsKeepsItsPlaceInTheDrawOrder) {
    engine::Node* first = engine::Node::Create("First");
    engine::Node* second = engine::Node::Create("Second");
    engine::Node* parent = engine::Node::Create("Parent");
    engine::Node* a = engine::Node::Create("A", parent);
    engine::Node::Create("B", parent);
    // Read rather than assumed to be 0, so the test doesn't depend on which other roots exist.
    const int rootIndex = first->SiblingIndex();
    first->SetParent(nullptr, true);
    EXPECT_EQ(first->SiblingIndex(), rootIndex) << "a root stays where it was";
    EXPECT_LT(first->SiblingIndex(), second->SiblingIndex());
    // A is child 0 and B child 1. Removing A and appending it again would make it 1 and draw it
    // after B.
    a->SetParent(parent, true);
    EXPECT_EQ(a->SiblingIndex(), 0);
}

}  // namespace
