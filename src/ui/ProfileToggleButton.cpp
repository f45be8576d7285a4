/*
 * Runs a settings switch as a loop through the profile: OnPressed calls Toggle, the profile
 * changes its state and raises the event, and the subscription from OnEnable redraws the button.
 * The subclasses only choose which of the profile's switches is read, flipped and listened to.
 */
#include "ui/ProfileToggleButton.h"

#include "localization/orvane/LocalizedText.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"

void ProfileToggleButton::Reflect(engine::FieldVisitor& v) {
    v.Field("iconImage", iconImage);
    v.Field("onSprite", onSprite);
    v.Field("offSprite", offSprite);
    v.Field("toggleImage", toggleImage);
    v.Field("toggleOnColor", toggleOnColor);
    v.Field("toggleOffColor", toggleOffColor);
    v.Field("stateLabel", stateLabel);
}

void ProfileToggleButton::OnEnable() {
    changed_ = Changed().Subscribe([this](bool on) { Refresh(on); });
    // Catches changes made while the button was disabled and not subscribed.
    Refresh(Current());
}

void ProfileToggleButton::OnDisable() {
    changed_.Reset();
}

// Each visual part is optional. The label comes last because a missing one ends the method.
void ProfileToggleButton::Refresh(bool on) {
    if (engine::Image* icon = iconImage.Get()) icon->sprite = on ? onSprite : offSprite;
    if (engine::Image* toggle = toggleImage.Get())
        toggle->color = on ? toggleOnColor : toggleOffColor;
    engine::Text* label = stateLabel.Get();
    if (!label) return;
    label->text = on ? "On" : "Off";
    // The plain text serves labels without LocalizedText; the tag lets the others follow the
    // language.
    if (auto* localized = label->GetComponent<Orvane::Localization::LocalizedText>())
        localized->SetTxtTag(on ? "txtOn" : "txtOff");
}

// Does not redraw here, so the button never shows a state the profile has not reported.
void ProfileToggleButton::OnPressed() {
    if (ShellInput::PassPress()) Toggle();
}

namespace {
// Flipping needs a live ProfileManager and is skipped without one, whereas the state and the
// events are static and can be read at any time.
ProfileManager* Profile() {
    return ProfileManager::Instance();
}
}  // namespace

engine::Event<bool>& SoundButton::Changed() {
    return ProfileManager::OnSoundStatusChangedEvent;
}
bool SoundButton::Current() const {
    return ProfileManager::IsSoundEnabled();
}
void SoundButton::Toggle() {
    if (ProfileManager* p = Profile()) p->ToggleSoundStatus();
}

engine::Event<bool>& MusicButton::Changed() {
    return ProfileManager::OnMusicStatusChangedEvent;
}
bool MusicButton::Current() const {
    return ProfileManager::IsMusicEnabled();
}
void MusicButton::Toggle() {
    if (ProfileManager* p = Profile()) p->ToggleMusicStatus();
}

engine::Event<bool>& VibrationButton::Changed() {
    return ProfileManager::OnVibrationStatusChangedEvent;
}
bool VibrationButton::Current() const {
    return ProfileManager::IsVibrationEnabled();
}
void VibrationButton::Toggle() {
    if (ProfileManager* p = Profile()) p->TogglVibrationStatus();
}

engine::Event<bool>& NotificationButton::Changed() {
    return ProfileManager::OnNotificationStatusChangedEvent;
}
bool NotificationButton::Current() const {
    return ProfileManager::IsNotificationEnabled();
}
void NotificationButton::Toggle() {
    if (ProfileManager* p = Profile()) p->ToggleNotificationStatus();
}
