/*
 * Checks the path of input from a queued event to the component that handles it. Hit areas are
 * first probed directly with world points, which shows which area wins under overlap, layers,
 * nesting and rotation. Then pointer events are pushed in screen coordinates, and running a frame
 * delivers them through the EventSystem to Pad components that log what they hear. The last tests
 * cover the one-frame life of a key press and the camera's conversions between screen, canvas and
 * world points.
 */
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/input/HitArea.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

using Strings = std::vector<std::string>;

namespace {

/// Records the pointer events it receives, by node name.
class Pad : public engine::Component,
            public engine::IPointerDownHandler,
            public engine::IBeginDragHandler,
            public engine::IDragHandler,
            public engine::IEndDragHandler,
            public engine::IPointerUpHandler,
            public engine::IPointerClickHandler {
public:
    // Must be set before any pointer event arrives, because the handlers use it unchecked; Area()
    // does so on creation.
    Strings* log = nullptr;
    void OnPointerDown(engine::PointerEventData&) override { log->push_back(Name() + ".down"); }
    void OnBeginDrag(engine::PointerEventData&) override { log->push_back(Name() + ".begin"); }
    void OnDrag(engine::PointerEventData&) override { log->push_back(Name() + ".drag"); }
    void OnEndDrag(engine::PointerEventData&) override { log->push_back(Name() + ".end"); }
    void OnPointerUp(engine::PointerEventData&) override { log->push_back(Name() + ".up"); }
    void OnPointerClick(engine::PointerEventData&) override { log->push_back(Name() + ".click"); }
};

class InputTest : public testsupport::EngineTest {
protected:
    InputTest() {
        engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    /// A square hit area of `size` reference units centred at canvas point `at`.
    engine::Node* Area(const char* name, engine::Vector2 at, float size,
                       engine::Node* parent = nullptr) {
        engine::Node* n = engine::Node::Create(name, parent ? parent : canvas);
        n->transform.SetAnchoredPosition(at);
        n->transform.SetSizeDelta({size, size});
        n->AddComponent<engine::HitArea>();
        n->AddComponent<Pad>()->log = &log;
        return n;
    }
    // Probes take world units, so canvas points are divided by the pixels per unit.
    engine::Vector2 World(engine::Vector2 canvasPoint) {
        return canvasPoint / engine::Camera::pixelsPerUnit;
    }
    // Only queues the event, converted to screen coordinates; handlers hear nothing until Frame()
    // runs.
    void Send(engine::InputEvent::Type type, engine::Vector2 canvasPoint) {
        engine::Input::Push({type, 0, engine::Camera::CanvasToScreenPoint(canvasPoint)});
    }
    engine::Node* canvas;
    Strings log;
};

TEST_F(InputTest, ProbeFindsTheTopmostEnabledAreaAndSkipsDisabledOnes) {
    // Below spans x from -100 to 100 and Above from -50 to 150, so x = 60 lies in both and x = -90
    // only in Below.
    engine::Node* below = Area("Below", {0, 0}, 200);
    engine::Node* above = Area("Above", {50, 0}, 200);
    EXPECT_EQ(engine::HitArea::Probe(World({60, 0}))->GetNode(), above);
    EXPECT_EQ(engine::HitArea::Probe(World({-90, 0}))->GetNode(), below);
    EXPECT_EQ(engine::HitArea::Probe(World({500, 500})), nullptr);

    // Disabling the component takes out one area, while deactivating a node takes out the areas on
    // it; in both cases the probe moves on to what is left.
    above->GetComponent<engine::HitArea>()->SetEnabled(false);
    EXPECT_EQ(engine::HitArea::Probe(World({60, 0}))->GetNode(), below);
    below->SetActive(false);
    EXPECT_EQ(engine::HitArea::Probe(World({60, 0})), nullptr);

    above->GetComponent<engine::HitArea>()->SetEnabled(true);
    // Above is enabled again, but a group that does not block raycasts hides it from the probe,
    // and Below is still inactive.
    above->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(engine::HitArea::Probe(World({60, 0})), nullptr);
}

TEST_F(InputTest, ProbeHonoursLayersChildrenOrderAndRotation) {
    engine::Node* parent = Area("Parent", {0, 0}, 300);
    engine::Node* child = Area("Child", {0, 0}, 100, parent);
    EXPECT_EQ(engine::HitArea::Probe(World({0, 0}))->GetNode(), child)
        << "children draw over their parent";
    child->GetComponent<engine::HitArea>()->layer = 1;
    // The second argument is a bit mask of layers: 1u is bit 0, the parent's layer, and 2u is bit
    // 1, the child's.
    EXPECT_EQ(engine::HitArea::Probe(World({0, 0}), 1u)->GetNode(), parent);
    EXPECT_EQ(engine::HitArea::Probe(World({0, 0}), 2u)->GetNode(), child);

    engine::Node* bar = Area("Bar", {600, 0}, 10);
    // Lying flat, the bar covers y from -10 to 10 and misses the point at y = 100; turned by 90
    // degrees it covers -150 to 150 and is hit.
    bar->transform.SetSizeDelta({300, 20});
    EXPECT_EQ(engine::HitArea::Probe(World({600, 100})), nullptr);
    bar->transform.SetLocalRotation(90);
    EXPECT_EQ(engine::HitArea::Probe(World({600, 100}))->GetNode(), bar);
    // Without a mask both layers count, so parent and child are found; the bar at x = 600 is too
    // far away.
    EXPECT_EQ(engine::HitArea::ProbeAll(World({0, 0})).size(), 2u);
}

TEST_F(InputTest, DragGoesToThePressedHandlerAndATapClicks) {
    Area("Shape", {0, 0}, 200);
    Area("Other", {400, 0}, 200);
    Send(engine::InputEvent::Type::PointerDown, {0, 0});
    Send(engine::InputEvent::Type::PointerMove, {3, 0});    // under the drag threshold
    Send(engine::InputEvent::Type::PointerMove, {200, 0});  // begins the drag
    Send(engine::InputEvent::Type::PointerMove, {400, 0});  // over Other: still Shape's drag
    Send(engine::InputEvent::Type::PointerUp, {400, 0});
    // One frame works through all five queued events in order.
    Frame();
    // The move to 200 gives both the begin and the first drag, and the move to 400 gives the
    // second. Up comes before end, and no click follows a drag.
    EXPECT_EQ(log, (Strings{"Shape.down", "Shape.begin", "Shape.drag", "Shape.drag", "Shape.up",
                            "Shape.end"}));

    log.clear();
    Send(engine::InputEvent::Type::PointerDown, {400, 0});
    // One unit of movement stays under the drag threshold, so this still counts as a click.
    Send(engine::InputEvent::Type::PointerUp, {401, 0});
    Frame();
    EXPECT_EQ(log, (Strings{"Other.down", "Other.up", "Other.click"}));
}

TEST_F(InputTest, DisabledDispatcherDeliversNothing) {
    Area("Shape", {0, 0}, 200);
    // Disabling it also clears current(), so the pointer has to be fetched while it is still
    // enabled.
    engine::EventSystem::current()->SetEnabled(false);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    Send(engine::InputEvent::Type::PointerDown, {0, 0});
    Send(engine::InputEvent::Type::PointerUp, {0, 0});
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
    // No key-up is sent, so GetKeyDown must turn false on the next frame by itself.
    engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Back));
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Back));
    Frame();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::Back));
}

TEST(CameraTest, LetterboxedMappingRoundTrips) {
    engine::Screen::SetSize(540, 1200);  // taller than 9:16: bars above and below
    // The width limits the scale: 540 / 1080 = 0.5, against 1200 / 1920 = 0.625. The canvas is
    // then 960 pixels high and the 240 left over are split into two bars of 120.
    EXPECT_FLOAT_EQ(engine::Camera::CanvasScale(), 0.5f);
    EXPECT_EQ(engine::Camera::CanvasOffset(), (engine::Vector2{0, 120}));
    // Half of (540, 960) is (270, 480), and the upper bar adds 120 to y.
    EXPECT_EQ(engine::Camera::ReferenceToScreenPoint({540, 960}), (engine::Vector2{270, 600}));
    EXPECT_EQ(engine::Camera::ScreenToWorldPoint({270, 600}), (engine::Vector2{0, 0}));
    // Canvas points start at the centre with y upwards, while screen y runs downwards, so the
    // canvas's top left corner is (-540, 960).
    EXPECT_EQ(engine::Camera::ScreenToCanvasPoint({0, 120}), (engine::Vector2{-540, 960}));
    // The screen size is static, so it is put back for the tests that run later.
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace
