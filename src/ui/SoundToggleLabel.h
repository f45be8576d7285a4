/*
 * Plugs the sound setting into SwitchToggleLabel: it supplies the texts and tags, and the three
 * hooks through which the base subscribes, reads the state and flips it.
 */
#pragma once
// The labelled switch of the sound effects.

#include "profile/ProfileManager.h"
#include "ui/SwitchToggleLabel.h"

class SoundToggleLabel : public SwitchToggleLabel {
public:
    SoundToggleLabel()
        : SwitchToggleLabel("Sound: On", "Sound: Off", "txtSoundOn", "txtSoundOff") {}

protected:
    engine::Event<bool>& Changed() const override {
        return ProfileManager::OnSoundStatusChangedEvent;
    }
    bool IsOn() const override { return ProfileManager::IsSoundEnabled(); }
    void Toggle(ProfileManager& profile) const override { profile.ToggleSoundStatus(); }
};
