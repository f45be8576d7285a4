/*
 * Fills the mode tiles from the stored best scores and saved games, and turns tile presses into a
 * game launch through UIController. Start hides the disabled modes; OnEnable subscribes to both
 * language events and refreshes, and OnDisable drops the subscriptions. Presses of all kinds end
 * in StartMode, which holds the input gate.
 */
#include "ui/HomeScreen.h"

#include "core/GameProgressTracker.h"
#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "framework/InputManager.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"
#include "supply/BlockSettingsController.h"
#include "ui/CommonDialogueInfo.h"
#include "ui/UIController.h"

namespace {

// Index i here is also the index into bestScoreFields and inProgressMarks, so reordering the modes
// means reordering both lists in the content.
constexpr GameMode kTileModes[] = {GameMode::Mode_6X6, GameMode::Mode_8X8, GameMode::Mode_9X9,
                                   GameMode::Mode_12X12};

// Any non-empty text under the mode's key counts as a saved game; its content is not checked here.
bool HasSavedGame(GameMode mode) {
    return !engine::PlayerPrefs::GetString(GameProgressTracker::KeyOf(mode)).empty();
}

}  // namespace

void HomeScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("btnClassicMode", btnClassicMode);
    v.Field("btnTimeMode", btnTimeMode);
    v.Field("btnBlastMode", btnBlastMode);
    v.Field("btnAdvanceMode", btnAdvanceMode);
    v.Field("topScoreField", topScoreField);
    v.Field("bestScoreFields", bestScoreFields);
    v.Field("inProgressMarks", inProgressMarks);
}

// Only hides tiles and never shows one. Without settings it returns early and every tile stays as
// the scene has it.
void HomeScreen::Start() {
    BlockSettingsController* supply = BlockSettingsController::Instance();
    if (!supply || !supply->gamePlaySettings) return;
    const GamePlaySettings& s = *supply->gamePlaySettings;
    // The button names do not follow the board sizes: btnTimeMode, for instance, is the 8X8 tile.
    // This table is what pairs them.
    const std::pair<const GameModeSettings*, engine::Handle<engine::Node>*> tiles[] = {
        {&s.mode_6X6, &btnClassicMode},
        {&s.mode_8X8, &btnTimeMode},
        {&s.mode_9X9, &btnBlastMode},
        {&s.mode_12X12, &btnAdvanceMode}};
    for (auto [settings, button] : tiles) {
        if (!settings->modeEnabled && *button) (*button)->SetActive(false);
    }
}

void HomeScreen::OnEnable() {
    initialized_ = Languages::OnLocalizationInitializedEvent.Subscribe(
        [this](const Languages::LanguagePtr&, bool) { Refresh(); });
    changed_ = Languages::OnLanguageChangedEvent.Subscribe(
        [this](const Languages::LanguagePtr&) { Refresh(); });
    // Scores and saves may have changed while the panel was hidden, and neither event reports
    // that.
    Refresh();
}

void HomeScreen::OnDisable() {
    initialized_.Reset();
    changed_.Reset();
}

void HomeScreen::Refresh() {
    // The top score is the 9X9 best, not the highest across modes.
    if (engine::Text* top = topScoreField.Get())
        top->text = engine::FormatN0(ProfileManager::GetBestScore(GameMode::Mode_9X9));
    const std::string best = CommonDialogueInfo::Localized("txtBest", "Best");
    for (std::size_t i = 0; i < std::size(kTileModes); ++i) {
        const GameMode mode = kTileModes[i];
        // The lists come from content and may be shorter than four; with two entries, only 6X6 and
        // 8X8 are filled.
        if (i < bestScoreFields.size()) {
            if (engine::Text* field = bestScoreFields[i].Get())
                field->text = best + " " + engine::FormatN0(ProfileManager::GetBestScore(mode));
        }
        if (i < inProgressMarks.size()) {
            if (engine::Node* mark = inProgressMarks[i].Get()) mark->SetActive(HasSavedGame(mode));
        }
    }
}

// A refused press has no effect. An accepted one also blocks touch for kGateDelay before loading,
// so a quick second tap cannot launch again.
void HomeScreen::StartMode(GameMode mode) {
    if (!ShellInput::PassPress()) return;
    if (InputManager* gate = InputManager::Instance())
        gate->DisableTouchForDelay(ShellInput::kGateDelay);
    if (UIController* ui = UIController::ExistingInstance()) ui->LoadGamePlay(mode);
}

void HomeScreen::OnPlayButtonPressed() {
    StartMode(GameMode::Mode_6X6);
}
void HomeScreen::On6X6ModeButtonPressed() {
    StartMode(GameMode::Mode_6X6);
}
void HomeScreen::On8X8ModeButtonPressed() {
    StartMode(GameMode::Mode_8X8);
}
void HomeScreen::On9X9ModeButtonPressed() {
    StartMode(GameMode::Mode_9X9);
}
void HomeScreen::On12X12ModeButtonPressed() {
    StartMode(GameMode::Mode_12X12);
}
