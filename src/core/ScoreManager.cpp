/*
 * Keeps the score, move count and line streak of the running game and shows the score. A game
 * start copies the scoring values from GamePlayUI and adds saved progress; each dropped shape then
 * goes through AddScore, which updates the totals at once and leaves the count-up on the labels to
 * the SetScore coroutine. A new best score is stored when that count-up ends. ResetGame has to run
 * between games, because a start adds to Score and Blocks without clearing them.
 */
#include "core/ScoreManager.h"

#include <algorithm>
#include <cstdint>

#include "analytics/PlayerStat.h"
#include "analytics/StatConsts.h"
#include "core/BlockShape.h"
#include "core/BlockShapesController.h"
#include "core/ComboBanner.h"
#include "core/GamePlayUI.h"
#include "core/GameProgressTracker.h"
#include "core/ScoreAnimator.h"
#include "core/ShapeSupply.h"
#include "engine/core/Format.h"
#include "engine/tween/Tweens.h"
#include "model/BoardModel.h"
#include "persistence/ZoltPrefs.h"
#include "profile/AudioController.h"
#include "profile/ProfileManager.h"

void ScoreManager::Reflect(engine::FieldVisitor& v) {
    v.Field("txtScore", txtScore);
    v.Field("txtBestScore", txtBestScore);
    v.Field("blockShapeController", blockShapeController);
    v.Field("Score", Score);
    v.Field("Blocks", Blocks);
    v.Field("subsequentLines", subsequentLines);
    v.Field("scoreAnimator", scoreAnimator);
    v.Field("lineAnimator", lineAnimator);
    v.Field("streakAnimator", streakAnimator);
    v.Field("comboBanner", comboBanner);
}

namespace {
constexpr const char* kName = "ScoreManager";
}

void ScoreManager::OnEnable() {
    // Both subscriptions last from enable to disable, so a disabled manager scores nothing.
    started_ = GamePlayUI::OnGameStartedEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameStartedEvent(m); });
    dropped_ = BlockShape::OnShapeDroppedEvent.Subscribe(
        [this](const BoardModel::Move& move) { BlockShape_OnShapeDroppedEvent(move); });
}

void ScoreManager::OnDisable() {
    started_.Reset();
    dropped_.Reset();
}

void ScoreManager::Start() {
    Ui();
    Supply();
}

GamePlayUI* ScoreManager::Ui() {
    return ui_.Find(*this, kName, "GamePlayUI");
}

ShapeSupply* ScoreManager::Supply() {
    return supply_.Find(*this, kName, "BlockSettingsController");
}

void ScoreManager::BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move) {
    AddScore(move.Lines(), static_cast<int>(move.cells.size()));
}

void ScoreManager::GamePlayUI_OnGameStartedEvent(GameMode mode) {
    const GamePlayUI* ui = Ui();
    if (!ui) return;
    // Copied once per game, so AddScore works with the values the game started with.
    blockScore = ui->blockScore();
    blockBreakScore = ui->blockBreakScore();
    singleLineBreakScore = ui->singleLineBreakScore();
    multiLineScoreMultiplier = ui->multiLineScoreMultiplier();
    subsequentLineBreakBonus = ui->subsequentLineBreakBonus();
    subsequentLineMultiplier = ui->subsequentLineMultiplier();
    subsequentLines = 0;
    if (ui->progressData) {
        Score += ui->progressData->score;
        Blocks += ui->progressData->blocks;
    }
    if (engine::Text* t = txtScore.Get()) t->text = engine::FormatN0(Score);
    // A restored score can exceed the stored best, and the label must not show a best below the
    // current score.
    if (engine::Text* t = txtBestScore.Get())
        t->text = engine::FormatN0(std::max(Score, ProfileManager::GetBestScore(mode)));
}

int ScoreManager::Gain(int L, int c, int n, int block, int blockBreak, int singleLine,
                       int multiLine) {
    return ScoreRule{block, blockBreak, singleLine, multiLine}.Points(L, c, n);
}

void ScoreManager::AddScore(int linesCleared, int clearedBlocks) {
    // Counts moves in a row that clear a line, however many each clears: moves clearing 2, 1, 0
    // and 1 lines give 1, 2, 0 and 1.
    subsequentLines = linesCleared >= 1 ? subsequentLines + 1 : 0;
    const GamePlayUI* ui = Ui();
    const int n = ui ? ui->GetBoardSize() : 0;
    const int gain = Gain(linesCleared, clearedBlocks, n, blockScore, blockBreakScore,
                          singleLineBreakScore, multiLineScoreMultiplier);
    const int lastScore = Score;
    // Adding as unsigned makes an overflow wrap around, where signed addition would be undefined
    // behaviour.
    Score = static_cast<int>(static_cast<std::uint32_t>(Score) + static_cast<std::uint32_t>(gain));
    // One per dropped shape, not per cell.
    Blocks += 1;
    CheckScoreThreshold();
    StartCoroutine(SetScore(lastScore, Score));
    if (ScoreAnimator* a = scoreAnimator.Get()) a->Animate(gain);
    if (ScoreAnimator* a = lineAnimator.Get()) a->AnimateLine(linesCleared);
    if (ScoreAnimator* a = streakAnimator.Get()) a->AnimateStreak(subsequentLines);
    // After the labels, so the banner knows where they go.
    if (ComboBanner* b = comboBanner.Get()) b->OnMove(subsequentLines);
    if (Score >= 1000) SendMilestones();
}

void ScoreManager::SendMilestones() {
    const GamePlayUI* ui = Ui();
    if (!ui) return;
    const GameMode mode = ui->currentGameMode;
    auto send = [&](const char* key, const char* eventName) {
        // A nonzero pref means the milestone has been sent, so it goes out once and not again in
        // later games.
        if (ZoltPrefs::GetInt(key, 0) != 0) return;
        StandardModule::PlayerStat stat;
        stat.counter = key;
        stat.game_mode = ToString(mode);
        // The stored best, which can still trail Score while SetScore is counting up.
        stat.boss_info = engine::FormatN0(ProfileManager::GetBestScore(mode));
        stat.score = Score;
        stat.SendEvent(eventName);
        ZoltPrefs::SetInt(key, 1);
    };
    // Needs no test of its own, as AddScore calls this only from 1000 points on. A single move
    // from 900 to 2100 sends both milestones.
    send(kMilestone1000, StandardModule::StatConsts::EVENT_TUT_COMPLETE);
    if (Score >= 2000) send(kMilestone2000, StandardModule::StatConsts::EVENT_SEARCH);
}

void ScoreManager::CheckScoreThreshold() {
    if (ShapeSupply* supply = Supply()) supply->CheckAndUpdateShapePool(Score);
}

void ScoreManager::Pulse() {
    engine::Text* label = txtScore.Get();
    if (!label) return;
    engine::Node* node = label->GetNode();
    // A pulse still running is dropped; the new one starts from the scale it left and still
    // settles at 1.
    engine::Tweens::Kill(node);
    engine::Tweens::Scale(node, 1.2f, 0.2f).OnComplete([node] {
        engine::Tweens::Scale(node, 1.0f, 0.2f);
    });
}

engine::Routine ScoreManager::SetScore(int lastScore, int currentScore) {
    const GamePlayUI* ui = Ui();
    // Taken before the first wait, so the best score is stored for the mode the move was made in.
    const GameMode mode = ui ? ui->currentGameMode : GameMode::Mode_9X9;
    const bool surpassed = ProfileManager::GetBestScore(mode) < currentScore;
    // Nine steps of a tenth, rounded down, then the exact value: from 100 to 187 the step is 8,
    // the loop ends at 172 and the last write shows 187. A gain under 10 gives a step of 0, so the
    // label jumps at the end.
    const int step = (currentScore - lastScore) / 10;
    Pulse();
    for (int i = 0; i < 9; ++i) {
        lastScore += step;
        if (engine::Text* t = txtScore.Get()) t->text = engine::FormatN0(lastScore);
        if (surpassed) {
            if (engine::Text* t = txtBestScore.Get()) t->text = engine::FormatN0(lastScore);
        }
        if (AudioController* audio = AudioController::Instance())
            audio->PlayClipLow(audio->addScoreSoundChord, 0.15f);
        co_await engine::WaitForSeconds{scoreIterationWait};
    }
    if (engine::Text* t = txtScore.Get()) t->text = engine::FormatN0(currentScore);
    if (surpassed) {
        if (engine::Text* t = txtBestScore.Get()) t->text = engine::FormatN0(currentScore);
        if (GameProgressTracker* tracker = GameProgressTracker::Instance())
            tracker->StoreBestScore(currentScore, mode);
        else
            ProfileManager::SetBestScore(currentScore, mode);
    }
}

void ScoreManager::ResetGame() {
    // A count-up still running belongs to the game being thrown away.
    StopAllCoroutines();
    if (ComboBanner* b = comboBanner.Get()) b->Hide();
    if (engine::Text* t = txtScore.Get()) t->text = "0";
    // Only a placeholder: the next game start writes the mode's best score here.
    if (engine::Text* t = txtBestScore.Get()) t->text = "0";
    Score = 0;
    Blocks = 0;
}
