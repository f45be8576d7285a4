// The puzzle played with keys and a controller in the real main scene: a
// picked piece's ghost starts centred and steps cell by cell, its preview and
// line highlight are a drag's, Enter places it as a drop does, a refused drop
// goes back with the reset feedback, R turns it only where the mode turns
// pieces, P presses the pause button (whose rules hold), Escape puts it back,
// the shoulders pick, and the pointer, a pause or the end of the game take the
// piece out of the player's hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeyboardPlay.h"
#include "core/TimeModeProgresssBar.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/ui/Camera.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"

namespace {

using engine::Key;
using engine::PadButton;

/// A node of the loaded scenes by its path from a root, "/Root/Child/...".
engine::Node* At(const std::string& path) {
    const std::size_t slash = path.find('/', 1);
    const std::string root = path.substr(1, slash == std::string::npos ? slash : slash - 1);
    engine::Node* found = nullptr;
    engine::ForEachLoadedRoot([&](engine::Node* r) {
        if (found || r->name != root) return;
        found = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
    });
    return found;
}

class KeyboardPlayTest : public testsupport::GameTest {
protected:
    /// A game of `mode` that keys reach: the daily reward put away, the input gate open.
    void Play(GameMode mode) {
        Start(mode);
        RunFor(0.5);
        if (engine::Node* popup = At("/Canvas/DailyRewardScreen")) popup->SetActive(false);
        RunFor(0.5);
        ASSERT_EQ(Navigator().ActivePanel(), At("/Canvas/GamePanel"));
    }
    KeyboardPlay& Keys() {
        return *At("/Canvas/GamePanel/KeyboardPlay")->GetComponent<KeyboardPlay>();
    }
    engine::FocusNavigator& Navigator() { return *engine::FocusNavigator::current(); }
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
    std::string Ghost() {
        return std::to_string(Keys().pickedSlot) + "@" + std::to_string(Keys().ghostRow) + "," +
               std::to_string(Keys().ghostColumn);
    }
    /// How the board looks: each cell's flags and every image in it (sprite and alpha).
    std::string Look() {
        std::string look;
        for (int r = 0; r < Side(); ++r)
            for (int c = 0; c < Side(); ++c) {
                const Block& cell = Cell(r, c);
                look += std::to_string(r) + "," + std::to_string(c) + (cell.isFilled ? "f" : "-") +
                        (cell.isAvailable ? "a" : "-");
                for (engine::Image* image :
                     cell.GetNode()->GetComponentsInChildren<engine::Image>())
                    if (image->IsActiveAndEnabled())
                        look += image->sprite.Path() + ":" +
                                std::to_string(static_cast<int>(image->color.a * 100)) + ";";
                look += "\n";
            }
        const GamePlay& b = Board();
        for (const auto* lines : {&b.cachedHighlightingRows, &b.cachedHighlightingColumns,
                                  &b.cachedHighlightingGrids}) {
            look += "|";
            for (int id : *lines) look += std::to_string(id) + " ";
        }
        return look;
    }
    int Played(const std::string& clip) {
        int n = 0;
        for (const auto& p : Backend().audio.played) n += p.clip.find(clip) != std::string::npos;
        return n;
    }
    std::string Top() { return UIController::Instance()->Peek(); }
};

TEST_F(KeyboardPlayTest, APickedPieceStartsCentredAndPreviewsAsADragDoes) {
    Play(GameMode::Mode_9X9);
    FillRow(4, {3, 4, 5});
    SetTray({"Bar3H", "Single", "Single"});
    const std::string before = Look();
    Press(Key::Digit1);
    EXPECT_EQ(Ghost(), "0@4,3");  // a 1 x 3 bar in the middle of a 9 x 9 board
    EXPECT_TRUE(SlotShape(0)->shouldDrag);
    EXPECT_TRUE(SlotShape(0)->isHighlighting);
    EXPECT_EQ(Board().cachedHighlightingRows, std::vector<int>{4});
    EXPECT_EQ(Played("pick.wav"), 1);
    const std::string keyed = Look();
    EXPECT_NE(keyed, before);
    Press(Key::Back);
    EXPECT_EQ(Look(), before);
    RunFor(0.3);
    EXPECT_EQ(Top(), "GamePanel");  // the back key put the piece back and did nothing else
    // The same place reached by a drag: a step of the keys is one drag update there.
    Hover(*SlotShape(0), 4, 3);
    EXPECT_EQ(Look(), keyed);
}

TEST_F(KeyboardPlayTest, ArrowsAndTheDpadStepTheGhostCellByCellAndStopAtTheEdge) {
    Play(GameMode::Mode_9X9);
    SetTray({"Bar3H"});
    Press(Key::Digit1);
    Press(Key::Left, 5);
    EXPECT_EQ(Ghost(), "0@4,0");
    Press(Key::Right, 10);
    EXPECT_EQ(Ghost(), "0@4,6");  // the bar's last cell on the last column
    Press(Key::Up, 9);
    EXPECT_EQ(Ghost(), "0@0,6");
    Press(PadButton::DpadDown);
    Press(PadButton::DpadLeft);
    EXPECT_EQ(Ghost(), "0@1,5");
    // The piece's first cell sits on the cell's centre: that is where the drop probes.
    const engine::Vector2 first = SlotShape(0)->activeBlocks.front()->transform.Position();
    const engine::Vector2 centre = Cell(1, 5).GetTransform().Position();
    EXPECT_NEAR(first.x, centre.x, 1e-4);
    EXPECT_NEAR(first.y, centre.y, 1e-4);
    // A held arrow repeats.
    engine::Input::Push(
        {engine::InputEvent::Type::KeyDown, 0, {}, Key::Right, PadButton::None, true});
    Frame();
    EXPECT_EQ(Ghost(), "0@1,6");
}

TEST_F(KeyboardPlayTest, EnterPlacesThePieceAsADropDoes) {
    Play(GameMode::Mode_9X9);
    FillRow(4, {3, 4, 5});
    SetTray({"Bar3H", "Single", "Single"});
    std::vector<std::string> events;
    auto dropped = BlockShape::OnShapeDroppedEvent.Subscribe([&](const BoardModel::Move& m) {
        events.push_back("dropped cells=" + std::to_string(m.cells.size()) +
                         " rows=" + std::to_string(m.rows.size()));
    });
    auto placed = GamePlayUI::OnShapePlacedEvent.Subscribe([&] { events.push_back("placed"); });
    const int score = Score().GetScore();
    Press(Key::Digit1);
    Press(Key::Enter);
    EXPECT_EQ(events, (std::vector<std::string>{"dropped cells=3 rows=1", "placed"}));
    EXPECT_GT(Score().GetScore(), score);
    EXPECT_EQ(Played("place.wav"), 1);
    EXPECT_EQ(Keys().pickedSlot, -1);
    Frame();
    EXPECT_EQ(SlotShape(0), nullptr);
    EXPECT_EQ(BoardText().find('#'), std::string::npos);  // the row was cleared
}

TEST_F(KeyboardPlayTest, ARefusedDropGoesBackAsARefusedDragDoesAndChangesNothing) {
    // Where a tap turns a piece, a refused drag returns it without the reset sound; elsewhere
    // it plays it. A keyboard drop is never a tap: it never turns the piece.
    struct Case {
        GameMode mode;
        int resetSounds;
    } cases[] = {{GameMode::Mode_9X9, 1}, {GameMode::Mode_12X12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Play(c.mode);
        const int side = Side();
        Fill({{(side - 1) / 2, (side - 3) / 2 + 1}});  // under the middle of the centred bar
        SetTray({"Bar3H"});
        const std::string board = BoardText();
        const int resets = Played("reset.wav"), places = Played("place.wav");
        // Even a moment after a press on the piece, as when a tap had just turned it.
        SlotShape(0)->pointerDownTime = static_cast<float>(engine::Time::time);
        Press(Key::Digit1);
        EXPECT_FALSE(SlotShape(0)->isHighlighting);  // over an occupied cell: not placeable
        Press(Key::Enter);
        EXPECT_EQ(BoardText(), board);
        EXPECT_EQ(Played("reset.wav") - resets, c.resetSounds);
        EXPECT_EQ(Played("place.wav"), places);
        BlockShape* shape = SlotShape(0);
        ASSERT_NE(shape, nullptr);
        EXPECT_FALSE(shape->shouldDrag);
        EXPECT_EQ(Keys().pickedSlot, -1);
        RunFor(0.3);
        EXPECT_EQ(shape->RotationDegrees(), 0);
        EXPECT_NEAR(shape->GetTransform().AnchoredPosition().x, 0, 1e-3);
        EXPECT_NEAR(shape->GetTransform().LocalScale().x,
                    Ui().Session().currentModeSettings.shapeInactiveSize, 1e-3);
    }
}

TEST_F(KeyboardPlayTest, RAndYTurnThePieceOnlyWhereTheModeTurnsPieces) {
    struct Case {
        GameMode mode;
        float rotation;
    } cases[] = {{GameMode::Mode_9X9, 0}, {GameMode::Mode_12X12, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Play(c.mode);
        SetTray({"Bar3H"});
        Press(Key::Digit1);
        Press(Key::R);
        BlockShape& shape = *SlotShape(0);
        EXPECT_EQ(shape.RotationDegrees(), static_cast<int>(c.rotation));
        if (c.rotation == 0) continue;
        // Offsets for the new turn: the bar now runs down the board from its first cell.
        EXPECT_EQ(shape.activeBlocksOffset,
                  (std::vector<BlockShape::Offset>{{0, 0}, {0, 1}, {0, 2}}));
        EXPECT_EQ(Ghost(), "0@4,5");  // turned about its middle cell, (5, 5)
        EXPECT_TRUE(shape.isHighlighting);
        Press(PadButton::Y);
        EXPECT_EQ(shape.RotationDegrees(), 180);
        EXPECT_EQ(Ghost(), "0@5,6");  // first cell at the right end now, the middle kept
        Press(Key::Enter);
        EXPECT_EQ(BoardText().substr(5 * 13, 12), "....###.....");
    }
}

TEST_F(KeyboardPlayTest, PPressesThePauseButtonWhoseRulesHold) {
    EditMode(GameMode::Mode_8X8, [](GameModeSettings& m) { m.timeSettings.initialTime = 60; });
    Play(GameMode::Mode_8X8);
    SetTray({"Single"});
    Press(Key::Digit1);
    Press(Key::P);
    EXPECT_EQ(Top(), "PauseGame");
    EXPECT_EQ(Keys().pickedSlot, -1);  // the pause took the piece out of the hand
    EXPECT_FALSE(SlotShape(0)->shouldDrag);
    Press(Key::Digit1);  // the pause panel is on top: the board hears nothing
    EXPECT_EQ(Keys().pickedSlot, -1);
    RunFor(0.3);
    Press(Key::Back);
    EXPECT_EQ(Top(), "GamePanel");
    // No pause in the last five seconds of the countdown.
    RunFor(0.3);
    Ui().Session().remainingTime = 4.5f;
    Press(Key::Digit1);
    Press(PadButton::Start);
    EXPECT_EQ(Top(), "GamePanel");
    EXPECT_EQ(Keys().pickedSlot, 0);
}

TEST_F(KeyboardPlayTest, TheControllerPicksWithTheShouldersAndPlaysWithItsButtons) {
    Play(GameMode::Mode_9X9);
    SetTray({"Single", "", "Bar2H"});
    std::string picks;
    for (PadButton b : {PadButton::RightShoulder, PadButton::RightShoulder,
                        PadButton::RightShoulder, PadButton::LeftShoulder}) {
        Press(b);
        picks += std::to_string(Keys().pickedSlot);
    }
    EXPECT_EQ(picks, "0202");  // the empty slot is passed, round the tray both ways
    Press(PadButton::B);
    EXPECT_EQ(Keys().pickedSlot, -1);
    RunFor(0.3);  // the back key closes the input gate for a moment, whatever it does
    Press(PadButton::LeftShoulder);
    EXPECT_EQ(Keys().pickedSlot, 2);
    Press(PadButton::DpadUp);
    Press(PadButton::A);
    EXPECT_EQ(BoardText().substr(3 * 10, 9), "...##....");
}

TEST_F(KeyboardPlayTest, EnterOnAFocusedTraySlotPicksItsPieceAndTheRingMakesWayForTheGhost) {
    Play(GameMode::Mode_9X9);
    SetTray({"", "Single", "Bar2H"});
    RunFor(1.0);  // dealt pieces slide into their slots; a slot can be pressed once it holds one
    engine::FocusRing& ring = *engine::FindObjectOfType<engine::FocusRing>();
    Press(Key::Down);  // shows the ring on the first piece of the tray
    EXPECT_EQ(Navigator().focused->name, "Slot1");
    EXPECT_TRUE(ring.Shown());
    Press(Key::Right);
    EXPECT_EQ(Navigator().focused->name, "Slot2");
    Press(Key::Enter);
    EXPECT_EQ(Keys().pickedSlot, 2);
    EXPECT_FALSE(ring.Shown());
    Press(Key::Enter);
    Frame();
    EXPECT_TRUE(ring.Shown());
    EXPECT_EQ(Navigator().focused->name, "Slot1");
}

TEST_F(KeyboardPlayTest, ThePointerOrTheEndOfTheGameTakesThePieceOutOfTheHand) {
    Play(GameMode::Mode_9X9);
    SetTray({"Single", "Single"});
    Press(Key::Digit2);
    ASSERT_EQ(Keys().pickedSlot, 1);
    const engine::Vector2 corner = engine::Camera::CanvasToScreenPoint({-500, 900});
    engine::Input::Push({engine::InputEvent::Type::PointerDown, 0, corner});
    engine::Input::Push({engine::InputEvent::Type::PointerUp, 0, corner});
    Frame();
    EXPECT_EQ(Keys().pickedSlot, -1);
    EXPECT_FALSE(SlotShape(1)->shouldDrag);
    Press(Key::Digit1);
    ASSERT_EQ(Keys().pickedSlot, 0);
    Ui().TryRescueGame(GameOverReason::GRID_FILLED);
    Frame();
    EXPECT_EQ(Keys().pickedSlot, -1);
    Press(Key::Digit1);
    EXPECT_EQ(Keys().pickedSlot, -1);
}

}  // namespace
