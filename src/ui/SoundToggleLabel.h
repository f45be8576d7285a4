#pragma once
// A labelled switch for the sound effects: a press flips the profile's
// sound switch, and the label always says the current state (in the
// player's language when the label carries a localized text).

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"

class SoundToggleLabel : public engine::Component {
public:
    engine::Handle<engine::Text> label;
    std::string onText = "Sound: On";
    std::string offText = "Sound: Off";
    std::string onTag = "txtSoundOn";
    std::string offTag = "txtSoundOff";

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("onText", onText);
        v.Field("offText", offText);
        v.Field("onTag", onTag);
        v.Field("offTag", offTag);
    }

    void OnPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool on);
    engine::Event<bool>::Subscription changed_;
};
