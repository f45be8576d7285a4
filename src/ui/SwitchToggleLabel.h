#pragma once
// A labelled switch of the profile: a press flips it, and the label always
// says its current state (in the player's language when the label carries a
// localized text). SoundToggleLabel and MusicToggleLabel pick the switch.

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"

class ProfileManager;

class SwitchToggleLabel : public engine::Component {
public:
    engine::Handle<engine::Text> label;
    std::string onText;
    std::string offText;
    std::string onTag;
    std::string offTag;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("onText", onText);
        v.Field("offText", offText);
        v.Field("onTag", onTag);
        v.Field("offTag", offTag);
    }

    void OnPressed();

protected:
    SwitchToggleLabel(std::string on, std::string off, std::string onTag_, std::string offTag_)
        : onText(std::move(on)),
          offText(std::move(off)),
          onTag(std::move(onTag_)),
          offTag(std::move(offTag_)) {}
    void OnEnable() override;
    void OnDisable() override;

    virtual engine::Event<bool>& Changed() const = 0;
    virtual bool IsOn() const = 0;
    virtual void Toggle(ProfileManager& profile) const = 0;

private:
    void Show(bool on);
    engine::Event<bool>::Subscription changed_;
};
