#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapePlacementChecker.h"
#include "core/BlockShapesController.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/ScoreManager.h"
#include "core/ShapeContainer.h"
#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "model/BoardModel.h"
#include "supply/BlockSettingsController.h"
#include "ui/ModeLauncher.h"

namespace {

/// Each cell's bomb counter, 0 where there is no bomb.
std::vector<std::vector<int>> Bombs() {
    const auto& rows = GamePlay::Instance()->allRows;
    std::vector<std::vector<int>> b(rows.size(), std::vector<int>(rows.size(), 0));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c]->isBomb) b[r][c] = std::max(1, rows[r][c]->GetRemainingCounter());
    return b;
}

/// A shape score of the board after placing the move and its clears (the model's own
/// rule); a defused bomb is worth more the closer it was to going off.
double Evaluate(const BoardModel& model, const std::vector<BoardModel::Offset>& offsets, int row,
                int column, const std::vector<std::vector<int>>& bombs) {
    BoardModel after = model;
    const std::optional<BoardModel::Move> move = after.Place(offsets, row, column, {});
    if (!move) return -1e18;
    const int n = after.Side();
    const int box = std::max(1, after.BoxSide());
    auto filled = [&](int r, int c) { return after.IsFilled(r, c); };
    // Prefer clears, then few isolated holes and few occupied cells touching free ones.
    double holes = 0, edges = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (filled(r, c)) continue;
            int blocked = 0;
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int d = 0; d < 4; ++d) {
                const int rr = r + dr[d], cc = c + dc[d];
                const bool inside = rr >= 0 && rr < n && cc >= 0 && cc < n;
                const bool wall = !inside || filled(rr, cc);
                blocked += wall ? 1 : 0;
                if (wall && inside) edges += 1;
            }
            if (blocked == 4) holes += 1;
        }
    }
    // Defusing a bomb is worth more the closer it is to going off; filling its row,
    // column or box works towards that.
    double defused = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (!bombs[r][c]) continue;
            const double urgency = 600.0 / bombs[r][c];
            if (!filled(r, c)) defused += 150.0 + urgency;
            for (auto [pr, pc] : move->cells)
                if (pr == r || pc == c || (pr / box == r / box && pc / box == c / box))
                    defused += urgency / 20.0;
        }
    }
    return defused + move->Lines() * 100.0 + static_cast<double>(move->cells.size()) * 2.0 -
           holes * 12.0 - edges * 0.5;
}

}  // namespace

std::string Autoplay::Summary::Line() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "games=%d moves=%lld lines=%lld mean_score=%.1f max_score=%d deal_ms_p50=%.4f "
                  "deal_ms_p99=%.4f deal_ms_max=%.4f search_ms_p50=%.4f search_ms_p99=%.4f "
                  "search_ms_max=%.4f searches=%zu",
                  games, moves, lines, meanScore, maxScore, dealP50, dealP99, dealMax, searchP50,
                  searchP99, searchMax, searches);
    return buf;
}

void Autoplay::WaitSeconds(double seconds) {
    const double end = engine::Time::unscaledTime + seconds - 1e-9;
    while (engine::Time::unscaledTime < end) app_.Step();
}

Autoplay::Move Autoplay::Choose() {
    Move best;
    BlockShapesController* tray = BlockShapesController::Instance();
    const BoardModel& model = GamePlay::Instance()->Model();
    const auto bombs = Bombs();
    const int n = model.Side();
    for (auto& handle : tray->allShapeContainers) {
        BlockShape* shape = handle->blockShape.Get();
        if (!shape || shape->activeBlocksOffset.empty()) continue;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (!model.Fits(shape->activeBlocksOffset, r, c)) continue;
                const double value = Evaluate(model, shape->activeBlocksOffset, r, c, bombs);
                if (value > best.value) best = {shape, r, c, value, false};
            }
        }
    }
    const GamePlayUI* ui = game_.Find("Autoplay", "GamePlayUI");
    if (best.shape || !ui || !ui->Session().currentModeSettings.allowRotation) return best;
    // Nothing fits as it lies: turn a shape that fits in another rotation.
    BlockShapePlacementChecker* checker = tray->blockShapePlacementChecker.Get();
    for (auto& handle : tray->allShapeContainers) {
        BlockShape* shape = handle->blockShape.Get();
        if (shape && checker && checker->CheckShapeCanbePlaced(*shape))
            return {shape, 0, 0, 0, true};
    }
    return best;
}

bool Autoplay::PlayOneMove() {
    Move move = Choose();
    if (!move.shape) return false;
    engine::PointerEventData e;
    e.pointerCurrentRaycast = move.shape->GetNode();
    if (move.needsTurn) {  // a tap: press and release at once
        move.shape->OnPointerDown(e);
        move.shape->OnPointerUp(e);
        WaitSeconds(0.3);
        return true;
    }
    move.shape->OnPointerDown(e);
    engine::Tweens::Kill(move.shape->GetNode());
    move.shape->GetTransform().SetLocalScale(1.0f);
    Block& target = *GamePlay::Instance()->allRows[move.row][move.column];
    const engine::Vector2 first = move.shape->activeBlocks.front()->transform.Position();
    move.shape->GetTransform().SetPosition(move.shape->GetTransform().Position() +
                                           (target.GetTransform().Position() - first));
    move.shape->CheckCanPlaceShape();
    move.shape->OnPointerUp(e);
    WaitSeconds(0.7);  // tray update at 0.1 s, game-over test at 0.6 s
    return true;
}

void Autoplay::RecordDeal(std::vector<double>& deals, int& seenDeals) {
    const BlockSettingsController* supply = BlockSettingsController::Instance();
    if (supply && supply->dealsMade != seenDeals) {
        seenDeals = supply->dealsMade;
        deals.push_back(supply->lastDealMilliseconds);
    }
}

Autoplay::Summary Autoplay::Play(int games, GameMode mode) {
    Summary s;
    std::vector<double> deals;
    long long totalScore = 0;
    int seenDeals = 0;
    // A mode named on the command line is played at once, without the first-time lesson.
    engine::PlayerPrefs::SetInt("tutorialShown", 1);
    // Every deal's search time is kept: the slow ones are rare, and one missed would
    // hide the maximum.
    std::vector<double> searches;
    auto keepSearchTimes = [&](std::vector<double>* sink) {
        if (BlockSettingsController* supply = BlockSettingsController::Instance())
            supply->searchTimes = sink;
    };
    for (int game = 0; game < games && !app_.QuitRequested(); ++game) {
        keepSearchTimes(&searches);
        ModeLauncher::Instance()->StartMode(mode);
        keepSearchTimes(&searches);
        WaitSeconds(0.9);  // the hand slides in and starts
        RecordDeal(deals, seenDeals);
        GamePlayUI* ui = game_.Find("Autoplay", "GamePlayUI");
        if (!ui) break;
        while (!ui->Session().tryingToRescueGame && !app_.QuitRequested()) {
            if (!PlayOneMove()) WaitSeconds(0.7);  // the game-over test will end it
            RecordDeal(deals, seenDeals);
        }
        const ScoreManager* score = ScoreManager::Instance();
        s.moves += score->GetBlocks();
        s.lines += ui->Session().totalLinesCompleted;
        totalScore += score->GetScore();
        s.maxScore = std::max(s.maxScore, score->GetScore());
        ++s.games;
        // Until the end-of-game screens exist, the bot closes the game the way they will:
        // the game-over event scraps the saved game, so the next one starts fresh.
        GamePlayUI::OnGameOverEvent.Raise(mode);
        ModeLauncher::Instance()->GoHome();
        app_.Step();
    }
    keepSearchTimes(nullptr);
    s.meanScore = s.games ? static_cast<double>(totalScore) / s.games : 0;
    auto pct = [](const std::vector<double>& sorted, double p) {
        if (sorted.empty()) return 0.0;
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(std::ceil(
                                                      p * static_cast<double>(sorted.size()))) -
                                                      (p > 0 ? 1 : 0))];
    };
    std::sort(deals.begin(), deals.end());
    s.dealP50 = pct(deals, 0.5);
    s.dealP99 = pct(deals, 0.99);
    s.dealMax = deals.empty() ? 0 : deals.back();
    std::sort(searches.begin(), searches.end());
    s.searchP50 = pct(searches, 0.5);
    s.searchP99 = pct(searches, 0.99);
    s.searchMax = searches.empty() ? 0 : searches.back();
    s.searches = searches.size();
    return s;
}
