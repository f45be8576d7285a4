#pragma once
// The home panel: one tile per offered mode (modes switched off in the
// gameplay settings are hidden), each with its best score and a mark when a
// saved game of that mode waits to be continued.

#include <vector>

#include "engine/ui/Text.h"
#include "localization/orvane/LocalizationManager.h"
#include "model/GameTypes.h"

class HomeScreen : public engine::Component {
public:
    engine::Handle<engine::Node> btnClassicMode, btnTimeMode, btnBlastMode, btnAdvanceMode;
    engine::Handle<engine::Text> topScoreField;
    /// Per tile, in mode order 6×6, 8×8, 9×9, 12×12.
    std::vector<engine::Handle<engine::Text>> bestScoreFields;
    std::vector<engine::Handle<engine::Node>> inProgressMarks;

    void Reflect(engine::FieldVisitor& v) override;

    void OnPlayButtonPressed();
    void On6X6ModeButtonPressed();
    void On8X8ModeButtonPressed();
    void On9X9ModeButtonPressed();
    void On12X12ModeButtonPressed();
    /// Shows the current best scores and saved games.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void StartMode(GameMode mode);

    using Languages = Orvane::Localization::LocalizationManager;
    // The "Best" label follows the language, also one applied after the panel shows.
    engine::Event<Languages::LanguagePtr, bool>::Subscription initialized_;
    engine::Event<Languages::LanguagePtr>::Subscription changed_;
};
