#pragma once
// The theme screen: one ThemeButton per listed theme, in order, made from a
// template each time the screen opens, with the gem balance shown while it
// is open.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

class ThemeButton;

class SelectTheme : public engine::Component {
public:
    engine::Handle<engine::Node> themeButtonTemplate;
    /// Parent of the buttons.
    engine::Handle<engine::Node> content;
    engine::Handle<engine::CanvasGroup> currencyBalanceButton;
    engine::Handle<engine::Node> gemBalanceIcon;
    /// Distance between the tops of two buttons, in canvas units.
    float buttonSpacing = 250;

    void Reflect(engine::FieldVisitor& v) override;

    /// The close button: hides the screen.
    void OnCloseButton();
    /// Opens the screen (the options button until the screen stack takes over).
    void Open();
    std::vector<ThemeButton*> Buttons() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateButtons();
};
