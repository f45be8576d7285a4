// Screens played with keys or a controller: the focus steps to the nearest
// control on screen, on the topmost panel only, each panel keeping its focus;
// the first key after the pointer only shows the ring, a pointer press hides
// it; Enter or A press, Back or B press a panel's cancel button once it can be
// pressed; a panel's own key handler reads first; nothing gets through the
// closed input gate; and the ring goes round the control with the right ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/HitArea.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

using engine::FocusNavigator;
using engine::Key;
using engine::PadButton;
using engine::Rect;
using engine::Vector2;

TEST(FocusNavigatorNearestTest, TheFocusStepsToTheNearestControlThatWay) {
    // A card grid of two by two, a wide button under it and a small one high at the right;
    // y up, as the world is.
    const std::vector<Rect> at{
        {0, 200, 100, 100},    // 0 top-left
        {150, 200, 100, 100},  // 1 top-right
        {0, 50, 100, 100},     // 2 bottom-left
        {150, 50, 100, 100},   // 3 bottom-right
        {50, -80, 150, 50},    // 4 wide, under both columns
        {400, 380, 40, 40},    // 5 small, high and far right, in line with nothing
    };
    struct Case {
        int from;
        Vector2 direction;
        int to;
    } cases[] = {
        {0, {1, 0}, 1},   {1, {-1, 0}, 0},  {0, {0, -1}, 2}, {2, {0, 1}, 0},
        {2, {0, -1}, 4},  {3, {0, -1}, 4},  // both columns see the wide one in line
        {4, {0, 1}, 2},                     // a tie across keeps the first in tree order
        {1, {1, 0}, 5},                     // nothing in line: the nearest off the line
        {0, {-1, 0}, -1}, {4, {0, -1}, -1}, {5, {0, 1}, -1}, {3, {1, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " towards " + std::to_string(c.direction.x) + "," +
                     std::to_string(c.direction.y));
        EXPECT_EQ(FocusNavigator::Nearest(at[static_cast<std::size_t>(c.from)], c.direction, at),
                  c.to);
    }
    EXPECT_EQ(FocusNavigator::FirstInReadingOrder(at), 5);
    EXPECT_EQ(FocusNavigator::FirstInReadingOrder({at[2], at[3], at[1], at[0]}), 3);
    EXPECT_EQ(FocusNavigator::FirstInReadingOrder({}), -1);
}

/// Records what a key handler is given, using only the arrows; it shows its own focus
/// while `holding`.
class Grabber : public engine::Component, public engine::IKeyHandler {
public:
    std::vector<std::string>* log = nullptr;
    bool holding = false;
    bool OnKeyDown(const engine::InputEvent& e) override {
        if (e.type != engine::InputEvent::Type::KeyDown || e.key != Key::Left) return false;
        log->push_back("grabbed left");
        return true;
    }
    bool ShowsKeyFocus() const override { return holding; }
};

class FocusNavigatorTest : public testsupport::EngineTest {
protected:
    FocusNavigatorTest() {
        eventSystem = engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Node* top = engine::Node::Create("FocusCanvas");
        top->AddComponent<engine::Canvas>()->sortingOrder = 100;
        ring = engine::Node::Create("FocusRing", top)->AddComponent<engine::FocusRing>();
        navigator = engine::Node::Create("Navigator")->AddComponent<FocusNavigator>();
        navigator->root = canvas;
        navigator->ring = ring;
        home = Panel("Home");
        Control("Classic", home, {-235, 150}, {430, 430});
        Control("Timed", home, {235, 150}, {430, 430});
        Control("Blast", home, {-235, -320}, {430, 430});
        Control("Advanced", home, {235, -320}, {430, 430});
        Control("Modes", home, {0, -640}, {600, 120});
        Control("Settings", home, {-450, 800}, {130, 130});
        Frame();
    }

    engine::Node* Panel(const char* name) {
        engine::Node* panel = engine::Node::Create(name, canvas);
        panel->transform.SetAnchors({0, 0}, {1, 1});
        panel->transform.SetSizeDelta({0, 0});
        return panel;
    }
    /// A full-screen dim that catches the pointer, as a popup has.
    void Dim(engine::Node* panel) {
        engine::Node* dim = engine::Node::Create("Dim", panel);
        dim->transform.SetAnchors({0, 0}, {1, 1});
        dim->transform.SetSizeDelta({0, 0});
        dim->AddComponent<engine::HitArea>();
    }
    engine::Button* Control(const char* name, engine::Node* parent, Vector2 at, Vector2 size) {
        engine::Node* n = engine::Node::Create(name, parent);
        n->transform.SetAnchoredPosition(at);
        n->transform.SetSizeDelta(size);
        n->AddComponent<engine::Image>();
        n->AddComponent<engine::HitArea>();
        auto* button = n->AddComponent<engine::Button>();
        const std::string label = name;
        subscriptions.push_back(
            button->onClick.Subscribe([this, label] { log.push_back("click " + label); }));
        return button;
    }
    void Press(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, key});
            engine::Input::Push({engine::InputEvent::Type::KeyUp, 0, {}, key});
        }
        Frame();
    }
    void Press(PadButton button) {
        engine::Input::Push({engine::InputEvent::Type::ButtonDown, 0, {}, Key::None, button});
        engine::Input::Push({engine::InputEvent::Type::ButtonUp, 0, {}, Key::None, button});
        Frame();
    }
    void Tap(Vector2 canvasPoint) {
        const Vector2 screen = engine::Camera::CanvasToScreenPoint(canvasPoint);
        engine::Input::Push({engine::InputEvent::Type::PointerDown, 0, screen});
        engine::Input::Push({engine::InputEvent::Type::PointerUp, 0, screen});
        Frame();
    }
    std::string Focused() const {
        return navigator->focused ? navigator->focused->name : std::string("-");
    }
    /// The focus after each key, "name" or "name*" while the ring is hidden.
    std::string Walk(const std::vector<Key>& keys) {
        std::string out;
        for (Key k : keys) {
            Press(k);
            out += Focused() + (navigator->ringShown ? "" : "*") + " ";
        }
        return out;
    }

    engine::EventSystem* eventSystem = nullptr;
    engine::Node* canvas = nullptr;
    engine::Node* home = nullptr;
    engine::FocusRing* ring = nullptr;
    FocusNavigator* navigator = nullptr;
    std::vector<std::string> log;
    std::vector<engine::Event<>::Subscription> subscriptions;
};

TEST_F(FocusNavigatorTest, TheFirstKeyShowsTheRingThenArrowsStepAndEnterPresses) {
    EXPECT_FALSE(navigator->ringShown);
    EXPECT_EQ(Walk({Key::Right, Key::Down, Key::Right, Key::Down, Key::Down, Key::Up, Key::Left,
                    Key::Up, Key::Up}),
              // Reading order starts at the top; back up from the wide button returns to where
              // the step came from, not to the first in line.
              "Settings Classic Timed Advanced Modes Advanced Blast Classic Settings ");
    Press(Key::Right);  // nothing in line that way: the nearest off the line
    Press(Key::Enter);
    EXPECT_EQ(Focused(), "Classic");
    EXPECT_EQ(log, (std::vector<std::string>{"click Classic"}));
    Press(PadButton::DpadRight);
    Press(PadButton::A);
    EXPECT_EQ(log, (std::vector<std::string>{"click Classic", "click Timed"}));
}

TEST_F(FocusNavigatorTest, APointerPressHidesTheRingAndTheNextKeyOnlyShowsIt) {
    Press(Key::Down);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Classic");
    EXPECT_TRUE(navigator->ringShown);
    EXPECT_TRUE(ring->Shown());
    Tap({0, 900});  // nothing there
    EXPECT_FALSE(navigator->ringShown);
    EXPECT_FALSE(ring->Shown());
    // Enter only shows where it would act: nothing is pressed unseen.
    Press(Key::Enter);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ring->Shown());
    EXPECT_EQ(Focused(), "Classic");
    Press(Key::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"click Classic"}));
}

TEST_F(FocusNavigatorTest, OnlyTheTopmostPanelIsNavigatedAndEachKeepsItsFocus) {
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Timed");
    engine::Node* popup = Panel("Popup");
    Dim(popup);
    Control("Yes", popup, {-200, 0}, {300, 140});
    Control("No", popup, {200, 0}, {300, 140});
    Frame();
    EXPECT_EQ(navigator->ActivePanel(), popup);
    EXPECT_EQ(Walk({Key::Down, Key::Right, Key::Right, Key::Up}), "Yes No No No ");
    // A panel without a reachable control is passed over: the dimmed home is not reached.
    popup->SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "Timed");
    popup->SetActive(true);
    Frame();
    EXPECT_EQ(Focused(), "No");
    // A control the dim covers is no target, even on the panel keys act on.
    engine::Node* cover = engine::Node::Create("Cover", popup);
    cover->transform.SetAnchoredPosition({200, 0});
    cover->transform.SetSizeDelta({400, 200});
    cover->AddComponent<engine::HitArea>();
    Frame();
    EXPECT_EQ(Focused(), "Yes");
}

TEST_F(FocusNavigatorTest, BackPressesTheCancelButtonOnlyOnceItCanBePressed) {
    engine::Node* popup = Panel("Reward");
    Dim(popup);
    Control("Close", popup, {400, 600}, {120, 120});
    engine::Button* next = Control("Continue", popup, {0, -500}, {500, 150});
    next->interactable = false;
    popup->AddComponent<engine::FocusScope>()->cancelButton = next;
    Frame();
    Press(Key::Back);
    Press(PadButton::B);
    EXPECT_TRUE(log.empty());
    next->interactable = true;
    Press(PadButton::B);
    Press(Key::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"click Continue", "click Continue"}));
    // Without a cancel button Back presses nothing.
    popup->SetActive(false);
    Press(Key::Back);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(FocusNavigatorTest, APreferredControlIsTheDefaultUntilThePlayerMovesTheFocus) {
    engine::FocusScope* scope = home->AddComponent<engine::FocusScope>();
    engine::Node* missing = engine::Node::Create("Gone", home);  // not a control
    scope->preferred = {engine::Handle<engine::Node>(missing), home->Find("Blast")};
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Blast");
    scope->preferred = {home->Find("Advanced")};
    Frame();
    EXPECT_EQ(Focused(), "Advanced");  // still the default: it follows the scope
    Press(Key::Left);
    scope->preferred = {home->Find("Modes")};
    Frame();
    EXPECT_EQ(Focused(), "Blast");  // chosen by the player: it stays
}

TEST_F(FocusNavigatorTest, ThePanelsKeyHandlerReadsFirstAndMayHideTheRing) {
    Grabber* grabber = home->AddComponent<Grabber>();
    grabber->log = &log;
    Press(Key::Down);
    Press(Key::Right);
    Press(Key::Left);
    EXPECT_EQ(Focused(), "Classic");
    EXPECT_EQ(log, (std::vector<std::string>{"grabbed left"}));
    EXPECT_TRUE(ring->Shown());
    grabber->holding = true;
    Frame();
    EXPECT_FALSE(ring->Shown());
}

TEST_F(FocusNavigatorTest, WhileTheInputGateIsClosedKeysDoNothing) {
    Press(Key::Down);
    eventSystem->SetEnabled(false);
    Press(Key::Down);
    Press(Key::Enter);
    EXPECT_EQ(Focused(), "Settings");
    EXPECT_TRUE(log.empty());
    eventSystem->SetEnabled(true);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Classic");
}

TEST_F(FocusNavigatorTest, TheRingSlidesRoundTheFocusWithEndsThatFitTheControl) {
    Press(Key::Down);  // the small round Settings button
    const float k = ring->GetTransform().LossyScale().x;
    auto piece = [&](const char* name) { return ring->GetNode()->Find(name); };
    const float around = ring->gap + ring->band;
    // Round ends: the corners meet, and no straight edge is drawn.
    EXPECT_NEAR(piece("CornerTL")->transform.SizeDelta().x, 65 + around, 0.01);
    EXPECT_FALSE(piece("EdgeTop")->ActiveSelf());
    EXPECT_FALSE(piece("EdgeLeft")->ActiveSelf());
    Press(Key::Down);  // a card: rounded corners and straight edges between
    const Rect card = home->Find("Classic")->GetComponent<engine::Button>()->FocusRect();
    EXPECT_GT(ring->Around().width, 130 * k);  // on its way
    EXPECT_LT(ring->Around().width, card.width);
    RunFor(ring->slideSeconds + 0.02);
    EXPECT_NEAR(ring->Around().x, card.x, 1e-4);
    EXPECT_NEAR(ring->Around().width, card.width, 1e-4);
    EXPECT_NEAR(piece("CornerTL")->transform.SizeDelta().x, ring->cardRadius + around, 0.01);
    EXPECT_TRUE(piece("EdgeTop")->ActiveSelf());
    EXPECT_NEAR(piece("EdgeTop")->transform.SizeDelta().y, ring->band, 0.01);
    EXPECT_NEAR(piece("EdgeTop")->transform.SizeDelta().x,
                430 + 2 * around - 2 * (ring->cardRadius + around), 0.01);
    EXPECT_EQ(piece("CornerTL")->GetComponent<engine::Image>()->sprite.Path(),
              "sprites/ui/focus/corner_52_tl.svg");
}

}  // namespace
