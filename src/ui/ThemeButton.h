#pragma once
// One theme on the theme screen: its name and preview, and one of three
// states: active (the current theme), "select" (unlocked) or "unlock" with
// its gem price. A press selects an unlocked theme or tries to buy it.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/ThemeTypes.h"

class ThemeButton : public engine::Component {
public:
    engine::Handle<engine::Text> txtThemeName;
    engine::Handle<engine::Image> imgDemo;
    engine::Handle<engine::Node> activeState;
    engine::Handle<engine::Node> selectButton;
    engine::Handle<engine::Node> unlockButton;
    engine::Handle<engine::Text> txtUnlockCost;
    /// Where the spent gems fly from.
    engine::Handle<engine::Node> priceIcon;
    /// Where the spent gems fly to (the shell's balance icon); optional.
    engine::Handle<engine::Node> gemBalanceIcon;

    static constexpr float kUnlockShowDelay = 1.2f;

    void Reflect(engine::FieldVisitor& v) override;

    void SetTheme(const ThemeConfig& config, bool unlocked, bool active);
    void OnButtonPressed();
    /// The tag of a theme's shown name: txtTheme and the name capitalised.
    static std::string NameTag(const std::string& themeName);
    /// The theme's name in the current language; the capitalised name without one.
    static std::string DisplayName(const std::string& themeName);
    const std::string& ThemeName() const { return config_.themeName; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowState();
    void TryUnlock();

    ThemeConfig config_;
    bool unlocked_ = false;
    bool active_ = false;
    engine::Event<std::string>::Subscription changed_;
};
