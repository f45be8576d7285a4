#pragma once
// The settings panel: hides the options this build or this player cannot
// use (vibration when the build has none, the language list with a single
// language), and opens the language list in its place.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class SettingsScreen : public engine::Component {
public:
    engine::Handle<engine::Node> vibrationToggleButton;
    engine::Handle<engine::Node> selectLanguageButton;
    engine::Handle<engine::Node> themeButton;
    engine::Handle<engine::Text> txtVersion;

    void Reflect(engine::FieldVisitor& v) override;

    void OnCloseButtonPressed();
    void OnSelectLanguageButtonPressed();
    void OnThemeButtonPressed();

protected:
    void Start() override;
};
