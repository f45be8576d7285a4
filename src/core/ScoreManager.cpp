/*
 * Turns each dropped shape into points and passes the result to the session, the labels and the
 * best score. A game start copies the point values from the session's rules and clears the streak,
 * so it has to come before the first drop. Each drop then goes through AddScore, which updates the
 * session at once and starts SetScore to count the label up. While that runs, the session holds
 * the true score and the label lags behind it.
 */
#include "core/ScoreManager.h"

#include <algorithm>
#include <cstdint>

#include "analytics/PlayerStat.h"
#include "analytics/StatConsts.h"
#include "core/BlockShape.h"
#include "core/BlockShapesController.h"
#include "core/ComboBanner.h"
#include "core/GameEvents.h"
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
    // The score and the moves live in the session, so these two fields are listed only while there
    // is one.
    if (GameSession* session = Session()) {
        v.Field("Score", session->score);
        v.Field("Blocks", session->blocks);
    }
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
    started_ = GameEvents::OnGameStartedEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameStartedEvent(m); });
    dropped_ = BlockShape::OnShapeDroppedEvent.Subscribe(
        [this](const BoardModel::Move& move) { BlockShape_OnShapeDroppedEvent(move); });
}

void ScoreManager::OnDisable() {
    started_.Reset();
    dropped_.Reset();
}

// Looks the shape supply up early, so a missing one is logged at the start and not at the first
// drop.
void ScoreManager::Start() {
    Supply();
}

ShapeSupply* ScoreManager::Supply() {
    return supply_.Find(*this, kName, "BlockSettingsController");
}

void ScoreManager::BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move) {
    AddScore(move.Lines(), static_cast<int>(move.cells.size()));
}

void ScoreManager::GamePlayUI_OnGameStartedEvent(GameMode mode) {
    const GameSession* session = Session();
    if (!session) return;
    const GameRules& rules = session->rules;
    blockScore = rules.score.blockScore;
    blockBreakScore = rules.score.blockBreakScore;
    singleLineBreakScore = rules.score.singleLineBreakScore;
    multiLineScoreMultiplier = rules.score.multiLineScoreMultiplier;
    subsequentLineBreakBonus = rules.subsequentLineBreakBonus;
    subsequentLineMultiplier = rules.subsequentLineMultiplier;
    subsequentLines = 0;
    // A continued game's score and moves came back with its session.
    const int score = session->score;
    if (engine::Text* t = txtScore.Get()) t->text = engine::FormatN0(score);
    // A continued game may already be past the stored best: with 1500 points against a best of
    // 1200, the label shows 1500.
    if (engine::Text* t = txtBestScore.Get())
        t->text = engine::FormatN0(std::max(score, ProfileManager::GetBestScore(mode)));
}

int ScoreManager::Gain(int L, int c, int n, int block, int blockBreak, int singleLine,
                       int multiLine) {
    // The braces fill ScoreRule by position, so the order of the values here must follow its own.
    return ScoreRule{block, blockBreak, singleLine, multiLine}.Points(L, c, n);
}

void ScoreManager::AddScore(int linesCleared, int clearedBlocks) {
    GameSession* session = Session();
    if (!session) return;
    // Drops clearing 1, 0, 2 and 1 lines give a streak of 1, 0, 1 and 2; it counts clearing drops
    // in a row, not lines.
    subsequentLines = linesCleared >= 1 ? subsequentLines + 1 : 0;
    const int n = session->BoardSide();
    const int gain = Gain(linesCleared, clearedBlocks, n, blockScore, blockBreakScore,
                          singleLineBreakScore, multiLineScoreMultiplier);
    const int lastScore = session->score;
    // Added as unsigned because signed overflow is undefined behaviour; a sum past INT_MAX wraps
    // round.
    session->NoteScore(
        static_cast<int>(static_cast<std::uint32_t>(lastScore) + static_cast<std::uint32_t>(gain)));
    session->blocks += 1;
    const int score = session->score;
    // Has to follow NoteScore, since it reads the new score back from the session.
    CheckScoreThreshold();
    StartCoroutine(SetScore(lastScore, score));
    if (ScoreAnimator* a = scoreAnimator.Get()) a->Animate(gain);
    if (ScoreAnimator* a = lineAnimator.Get()) a->AnimateLine(linesCleared);
    if (ScoreAnimator* a = streakAnimator.Get()) a->AnimateStreak(subsequentLines);
    // After the labels, so the banner knows where they go.
    if (ComboBanner* b = comboBanner.Get()) b->OnMove(subsequentLines);
    if (score >= 1000) SendMilestones();
}

// Called after each move that leaves the score at 1000 or more. The stored flag lets each event go
// out once for the player, not once per game or mode, since the key names no mode. A move from 900
// to 2100 points sends both, the 1000 one first.
void ScoreManager::SendMilestones() {
    const GameSession* session = Session();
    if (!session) return;
    const GameMode mode = session->currentGameMode;
    const int score = session->score;
    auto send = [&](const char* key, const char* eventName) {
        if (ZoltPrefs::GetInt(key, 0) != 0) return;
        StandardModule::PlayerStat stat;
        stat.counter = key;
        stat.game_mode = ToString(mode);
        stat.boss_info = engine::FormatN0(ProfileManager::GetBestScore(mode));
        stat.score = score;
        stat.SendEvent(eventName);
        ZoltPrefs::SetInt(key, 1);
    };
    send(kMilestone1000, StandardModule::StatConsts::EVENT_TUT_COMPLETE);
    if (score >= 2000) send(kMilestone2000, StandardModule::StatConsts::EVENT_SEARCH);
}

void ScoreManager::CheckScoreThreshold() {
    if (ShapeSupply* supply = Supply()) supply->CheckAndUpdateShapePool(GetScore());
}

void ScoreManager::Pulse() {
    engine::Text* label = txtScore.Get();
    if (!label) return;
    engine::Node* node = label->GetNode();
    // Ends a pulse still running from the previous move, so that two tweens do not pull on the
    // same scale. The targets are absolute, 1.2 and then 1.0, so quick moves do not make the label
    // grow further.
    engine::Tweens::Kill(node);
    engine::Tweens::Scale(node, 1.2f, 0.2f).OnComplete([node] {
        engine::Tweens::Scale(node, 1.0f, 0.2f);
    });
}

// Counts the label up in nine equal steps and then sets the exact score, which makes up for the
// integer division. From 100 to 137 the step is 3: the label shows 103 up to 127, then 137. A gain
// below 10 has step 0, so the label stands still until the final jump.
engine::Routine ScoreManager::SetScore(int lastScore, int currentScore) {
    const GameSession* session = Session();
    // Read before the first wait, so the best score goes to the mode the move was played in.
    const GameMode mode = session ? session->currentGameMode : GameMode::Mode_9X9;
    // Decided once, before the count: equalling the best does not count as passing it, and the
    // best label then climbs together with the score.
    const bool surpassed = ProfileManager::GetBestScore(mode) < currentScore;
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

// Resets only what is shown. The session's score is not touched, and the next game start fills
// both labels again from the session and the stored best.
void ScoreManager::ResetGame() {
    // A count-up still running belongs to the game being thrown away.
    StopAllCoroutines();
    if (ComboBanner* b = comboBanner.Get()) b->Hide();
    if (engine::Text* t = txtScore.Get()) t->text = "0";
    if (engine::Text* t = txtBestScore.Get()) t->text = "0";
}
