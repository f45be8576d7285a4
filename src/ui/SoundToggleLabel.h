#pragma once
// A labelled switch for the sound effects: a press flips the profile's
// sound switch, and the label always says the current state.

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"

class SoundToggleLabel : public engine::Component {
public:
    engine::Handle<engine::Text> label;
    std::string onText = "Sound: On";
    std::string offText = "Sound: Off";

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("onText", onText);
        v.Field("offText", offText);
    }

    void OnPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool on);
    engine::Event<bool>::Subscription changed_;
};
