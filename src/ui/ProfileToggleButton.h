#pragma once
// A settings switch bound to one of the profile's switches: a press flips it,
// and the icon and the on/off label always show its current state. The
// profile is the only truth; the button keeps none of its own.

#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ProfileToggleButton : public engine::Component {
public:
    engine::Handle<engine::Image> iconImage;
    engine::Sprite onSprite, offSprite;
    engine::Handle<engine::Image> toggleImage;
    engine::Color toggleOnColor{0.30f, 0.78f, 0.47f, 1}, toggleOffColor{0.35f, 0.38f, 0.5f, 1};
    engine::Handle<engine::Text> stateLabel;

    void Reflect(engine::FieldVisitor& v) override;
    void OnPressed();
    /// Shows the state; called on every change of the switch and when enabled.
    void Refresh(bool on);

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual engine::Event<bool>& Changed() = 0;
    virtual bool Current() const = 0;
    virtual void Toggle() = 0;

private:
    engine::Event<bool>::Subscription changed_;
};

class SoundButton : public ProfileToggleButton {
protected:
    engine::Event<bool>& Changed() override;
    bool Current() const override;
    void Toggle() override;
};

class MusicButton : public ProfileToggleButton {
protected:
    engine::Event<bool>& Changed() override;
    bool Current() const override;
    void Toggle() override;
};

class VibrationButton : public ProfileToggleButton {
protected:
    engine::Event<bool>& Changed() override;
    bool Current() const override;
    void Toggle() override;
};

class NotificationButton : public ProfileToggleButton {
protected:
    engine::Event<bool>& Changed() override;
    bool Current() const override;
    void Toggle() override;
};
