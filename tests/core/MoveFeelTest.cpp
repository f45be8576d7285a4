// How a move feels: the floating labels of a triple clear and the streak
// banner never cover each other at any frame of the scene dump, wherever the
// finger is, and each label has a dark copy behind it; the banner pops in,
// holds and fades on the stepped clock and goes at once when a streak ends;
// the held piece keeps its colour; a tapped piece turns at tray size; cleared
// cells burst into pieces that are gone soon after; three lines shake the
// board, which comes back to rest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/BoardGenerator.h"
#include "core/Bomb.h"
#include "core/ClearEffects.h"
#include "core/ComboBanner.h"
#include "core/ScoreAnimator.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneDump.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "support/GameFixture.h"

namespace {

using nlohmann::json;

const json* Child(const json& node, const std::string& name) {
    for (const json& c : node["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

/// A dumped colour's alpha: "#rrggbbaa" or [r, g, b, a].
double Alpha(const json& colour) {
    if (colour.is_array()) return colour.at(3).get<double>();
    const std::string hex = colour.get<std::string>();
    return hex.size() == 9 ? std::stoi(hex.substr(7), nullptr, 16) / 255.0 : 1.0;
}

struct Label {
    std::string name, text;
    double x, y, w, h;
};

const json* Component(const json& node, const std::string& type) {
    for (const json& c : node["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

const char* const kShown[] = {"ComboBanner", "FloatScore", "FloatLine", "FloatStreak"};

/// Of the dumped nodes in `panel`'s children, the floating labels whose face is
/// drawn now and the streak banner while it shows, with their screen rectangles.
std::vector<Label> VisibleLabels(const json& panel) {
    std::vector<Label> out;
    if (const json* banner = Child(panel, "ComboBanner");
        banner && (*banner)["activeInHierarchy"]) {
        const json* group = Component(*banner, "CanvasGroup");
        const json* title = Child(*banner, "Title");
        const json& r = (*banner)["rect"];
        if (group && (*group)["alpha"].get<double>() > 0 && title)
            out.push_back(
                {"ComboBanner", (*Component(*title, "Text"))["text"], r[0], r[1], r[2], r[3]});
    }
    for (const char* name : {"FloatScore", "FloatLine", "FloatStreak"}) {
        const json* node = Child(panel, name);
        const json* face = node ? Child(*node, "Face") : nullptr;
        if (!face) continue;
        for (const json& c : (*face)["components"]) {
            if (c["type"] != "Text" || !c["enabled"] || Alpha(c["color"]) <= 0) continue;
            const json& r = (*node)["rect"];
            out.push_back({name, c["text"], r[0], r[1], r[2], r[3]});
        }
    }
    return out;
}

bool Overlap(const Label& a, const Label& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class MoveFeelTest : public testsupport::GameTest {
protected:
    MoveFeelTest() { Start(GameMode::Mode_9X9); }
    /// One cell at (4, 4) then completes row 4, column 4 and the middle box.
    void PrepareTripleClear() {
        FillRow(4, {4});
        FillColumn(4, {4});
        Fill({{3, 3}, {3, 5}, {5, 3}, {5, 5}});
    }
    engine::Node& BoardNode() { return *Board().boardGenerator->boardContainer.Get(); }
    ComboBanner& Banner() { return *Score().comboBanner.Get(); }
    /// Puts the pointer where the floating labels start, in reference units from the top.
    void PointAt(float referenceY) {
        engine::Input::Push({engine::InputEvent::Type::PointerMove, 0,
                             engine::Camera::ReferenceToScreenPoint({540, referenceY})});
        Frame();
    }
    /// Steps `frames` frames, failing on any frame where two shown labels
    /// overlap; returns every "name text" seen.
    std::set<std::string> WatchForOverlaps(int frames) {
        std::set<std::string> seen;
        for (int frame = 0; frame < frames; ++frame) {
            // The scene dump of the shown nodes alone: the whole scene is slow to dump each frame.
            json panel{{"children", json::array()}};
            for (const char* name : kShown)
                if (const engine::Node* node = Ui().GetNode()->Find(name))
                    panel["children"].push_back(engine::DumpNode(*node));
            const std::vector<Label> labels = VisibleLabels(panel);
            for (const Label& l : labels) seen.insert(l.name + " " + l.text);
            for (std::size_t i = 0; i < labels.size(); ++i)
                for (std::size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(Overlap(labels[i], labels[j]))
                        << "frame " << frame << ": " << labels[i].name << " at " << labels[i].y
                        << " and " << labels[j].name << " at " << labels[j].y;
            Frame();
        }
        return seen;
    }
    int Particles() {
        engine::Node* layer = BoardNode().Find("ClearParticles");
        return layer ? layer->ChildCount() : 0;
    }
};

TEST_F(MoveFeelTest, NoTwoLabelsOverlapAtAnyFrameOfATripleClear) {
    PrepareTripleClear();
    Score().subsequentLines = 1;  // the move before cleared too: a streak
    SetTray({"Single"});
    Drop(*SlotShape(0), 4, 4);
    ASSERT_EQ(BoardText().find('#'), std::string::npos) << BoardText();
    const std::set<std::string> seen = WatchForOverlaps(90);
    EXPECT_EQ(seen, (std::set<std::string>{"FloatScore " + std::to_string(Score().GetScore()),
                                           "FloatLine x3 Bonus!", "FloatStreak Streak x2!"}));
}

TEST_F(MoveFeelTest, EveryFloatingLabelHasADarkCopyOfItsTextBehindIt) {
    PrepareTripleClear();
    Score().subsequentLines = 1;
    SetTray({"Single"});
    Drop(*SlotShape(0), 4, 4);
    Frame();
    for (ScoreAnimator* a :
         {Score().scoreAnimator.Get(), Score().lineAnimator.Get(), Score().streakAnimator.Get()}) {
        SCOPED_TRACE(a->GetNode()->name);
        ASSERT_TRUE(a->txtShadow);
        EXPECT_EQ(a->txtShadow->text, a->txtAnimatingScore->text);
        EXPECT_TRUE(a->txtShadow->Enabled());
        EXPECT_LT(a->txtShadow->color.r + a->txtShadow->color.g + a->txtShadow->color.b, 0.2f);
        EXPECT_LT(a->txtShadow->GetNode()->SiblingIndex(),
                  a->txtAnimatingScore->GetNode()->SiblingIndex())
            << "drawn first, so behind";
    }
}

TEST_F(MoveFeelTest, TheHeldPieceKeepsItsColourWhenItsDropWouldClear) {
    FillRow(2, {3, 4, 5});
    SetTray({"Bar3H"});
    BlockShape& bar = *SlotShape(0);
    ASSERT_TRUE(Hover(bar, 2, 3));
    RunFor(0.2);
    for (auto& cell : bar.activeBlocks) {
        EXPECT_EQ(BlockShape::CellImage(cell.Get())->sprite, bar.thisBlockSprite);
        EXPECT_GT(cell->transform.LocalScale().x, 1.0f) << "it swells a little instead";
    }
    EXPECT_EQ(Cell(2, 0).blockImage->sprite, Board().blockHighlightSprite) << "the row glows";
}

TEST_F(MoveFeelTest, ATappedPieceTurnsAtTraySize) {
    Ui().Session().currentModeSettings.allowRotation = true;
    SetTray({"Bar3H"});
    BlockShape& bar = *SlotShape(0);
    const float traySize = Ui().Session().currentModeSettings.shapeInactiveSize;
    engine::PointerEventData e;
    e.pointerCurrentRaycast = bar.GetNode();
    bar.OnPointerDown(e);
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalScale().x, traySize);
    RunFor(0.1);
    bar.OnPointerUp(e);
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        EXPECT_NEAR(bar.GetTransform().LocalScale().x, traySize, 1e-4) << "frame " << frame;
    }
    EXPECT_EQ(bar.RotationDegrees(), 270);
}

TEST_F(MoveFeelTest, ClearedCellsBurstAndThreeLinesShakeTheBoardBackToRest) {
    const engine::Vector2 rest = BoardNode().transform.AnchoredPosition();
    PrepareTripleClear();
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 4, 4);
    Frame(3);
    EXPECT_NE(BoardNode().transform.AnchoredPosition(), rest) << "shaking";
    int peak = 0;
    for (int frame = 0; frame < 90; ++frame) {
        peak = std::max(peak, Particles());
        Frame();
    }
    // One burst per cell of each cleared line (three lines of nine), never more.
    EXPECT_GE(peak, 3 * ClearEffects::kBurstPieces);
    EXPECT_LE(peak, 27 * ClearEffects::kBurstPieces);
    EXPECT_EQ(BoardNode().transform.AnchoredPosition(), rest);
    EXPECT_EQ(Particles(), 0) << "every piece is gone";

    FillRow(0, {0});
    Drop(*SlotShape(1), 0, 0);
    Frame(3);
    EXPECT_EQ(BoardNode().transform.AnchoredPosition(), rest) << "one line does not shake";
}

TEST_F(MoveFeelTest, ABombCounterStaysReadableWhileItCountsDown) {
    Board().PlaceBomb(Cell(6, 6), 5);
    RunFor(0.5);
    Bomb* bomb = Cell(6, 6).thisBomb.Get();
    ASSERT_NE(bomb, nullptr);
    Ui().OnShapePlaced();
    std::set<std::string> shown;
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        const engine::Node* label = bomb->txtCounter->GetNode();
        EXPECT_GE(label->transform.LocalScale().x, 0.5f) << "frame " << frame;
        EXPECT_FALSE(bomb->txtCounter->text.empty());
        shown.insert(bomb->txtCounter->text);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"5", "4"}));
}

/// Where the finger lifts, in reference units from the top: above the board,
/// its top row, its middle, low enough to cross both banner places, its
/// bottom row and the tray.
class ComboBannerPlacementTest : public MoveFeelTest, public testing::WithParamInterface<float> {};

TEST_P(ComboBannerPlacementTest, TheBannerNeverCoversALabelOfItsMoveOrOfTheNext) {
    PointAt(GetParam());
    PrepareTripleClear();
    Score().subsequentLines = 2;  // the third clearing move in a row
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 4, 4);
    std::set<std::string> seen = WatchForOverlaps(30);
    EXPECT_TRUE(seen.count("ComboBanner Great!")) << "shown";

    // The streak goes on while the banner shows, with the finger elsewhere.
    PointAt(GetParam() < 900 ? 1260 : 420);
    FillRow(0, {0});
    Drop(*SlotShape(1), 0, 0);
    seen = WatchForOverlaps(120);
    EXPECT_TRUE(seen.count("ComboBanner Amazing!")) << "shown again for the longer streak";
    EXPECT_FALSE(Banner().Showing()) << "gone after its fade";
}

INSTANTIATE_TEST_SUITE_P(Pointer, ComboBannerPlacementTest,
                         testing::Values(250.0f, 420.0f, 830.0f, 1100.0f, 1260.0f, 1600.0f));

TEST_F(MoveFeelTest, TheBannerPopsInHoldsAndFadesOnTheClock) {
    PrepareTripleClear();
    Score().subsequentLines = 2;
    SetTray({"Single"});
    Drop(*SlotShape(0), 4, 4);
    const ComboBanner& b = Banner();
    engine::Node* node = b.GetNode();
    ASSERT_TRUE(b.Showing());
    EXPECT_EQ(b.txtTitle->text, "Great!");
    EXPECT_EQ(b.txtTitleShadow->text, "Great!");
    EXPECT_EQ(b.txtCount->text, "3 clears in a row");
    std::vector<float> scale, alpha;
    for (double t = 0; t < b.popTime + b.holdTime + b.fadeTime + 0.2; t += 1.0 / 60) {
        Frame();
        scale.push_back(node->ActiveInHierarchy() ? node->transform.LocalScale().x : 0.0f);
        alpha.push_back(node->ActiveInHierarchy() ? b.group->alpha : 0.0f);
    }
    auto at = [](const std::vector<float>& v, double seconds) {
        return v.at(static_cast<std::size_t>(seconds * 60));
    };
    EXPECT_LT(at(scale, 0.05), 0.95f) << "it starts small";
    EXPECT_GT(*std::max_element(scale.begin(), scale.end()), 1.0f) << "and pops past full size";
    EXPECT_NEAR(at(scale, b.popTime + 0.1), 1.0f, 1e-4);
    for (double t = b.popTime; t < b.popTime + b.holdTime - 0.05; t += 0.1) {
        SCOPED_TRACE(t);
        EXPECT_FLOAT_EQ(at(alpha, t), 1.0f) << "held";
    }
    const double fadeMiddle = b.popTime + b.holdTime + b.fadeTime / 2;
    EXPECT_GT(at(alpha, fadeMiddle), 0.05f);
    EXPECT_LT(at(alpha, fadeMiddle), 0.95f);
    EXPECT_FALSE(node->ActiveSelf()) << "put away after the fade";
}

TEST_F(MoveFeelTest, OnlyAStreakOfThreeOrMoreEarnsTheBannerAndAMoveWithoutAClearEndsIt) {
    struct Case {
        int streakBefore;
        bool shown;
        const char* title;
    };
    const Case cases[] = {{0, false, ""},
                          {1, false, ""},
                          {2, true, "Great!"},
                          {3, true, "Amazing!"},
                          {4, true, "Amazing!"},
                          {5, true, "Unstoppable!"},
                          {11, true, "Unstoppable!"}};
    int spare = 0;  // a free cell of the top row for each move that clears nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streakBefore + 1);
        RunFor(1.0);  // the last clear has played out
        FillRow(4, {4});
        Score().subsequentLines = c.streakBefore;
        SetTray({"Single", "Single"});
        Drop(*SlotShape(0), 4, 4);
        EXPECT_EQ(Banner().Showing(), c.shown);
        if (!c.shown) continue;
        Frame(5);
        EXPECT_TRUE(Banner().Showing());
        EXPECT_EQ(Banner().txtTitle->text, c.title);
        // A move that clears nothing ends the streak and the banner with it, in the same frame.
        Drop(*SlotShape(1), 0, spare++);
        EXPECT_EQ(Score().subsequentLines, 0);
        EXPECT_FALSE(Banner().Showing());
    }
}

TEST_F(MoveFeelTest, LeavingTheGameTakesTheBannerDown) {
    PrepareTripleClear();
    Score().subsequentLines = 2;
    SetTray({"Single"});
    Drop(*SlotShape(0), 4, 4);
    Frame(5);
    ASSERT_TRUE(Banner().Showing());
    Score().ResetGame();
    EXPECT_FALSE(Banner().Showing());
}

}  // namespace
