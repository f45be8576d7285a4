/*
 * Supplies SwitchToggleLabel with the music texts, change event, state and flip; the state stays
 * in ProfileManager, so this label and MusicButton follow the same event.
 */
#pragma once
// The labelled switch of the background music.

#include "profile/ProfileManager.h"
#include "ui/SwitchToggleLabel.h"

class MusicToggleLabel : public SwitchToggleLabel {
public:
    MusicToggleLabel()
        : SwitchToggleLabel("Music: On", "Music: Off", "txtMusicOn", "txtMusicOff") {}

protected:
    engine::Event<bool>& Changed() const override {
        return ProfileManager::OnMusicStatusChangedEvent;
    }
    bool IsOn() const override { return ProfileManager::IsMusicEnabled(); }
    void Toggle(ProfileManager& profile) const override { profile.ToggleMusicStatus(); }
};
