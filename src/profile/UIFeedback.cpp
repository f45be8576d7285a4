/*
 * Pairs a sound with a light haptic pulse for the press, pick, place and reset effects, and offers
 * three pulse strengths on their own. Sounds go to AudioController when there is one; without it
 * the pulse still plays.
 */
#include "profile/UIFeedback.h"

#include "profile/AudioController.h"
#include "profile/HapticFeedbackGenerator.h"
#include "profile/ProfileManager.h"

namespace {
// The switch is read at each pulse, so a toggle takes effect from the next one.
void Pulse(FeedbackType kind) {
    if (ProfileManager::IsVibrationEnabled()) HapticFeedbackGenerator::Haptic(kind);
}
AudioController* Audio() {
    return AudioController::Instance();
}
}  // namespace

void UIFeedback::PlayButtonPressEffect() {
    if (auto* a = Audio()) a->PlayButtonClickSound();
    PlayHapticLight();
}

void UIFeedback::PlayBlockShapePickEffect() {
    if (auto* a = Audio()) a->PlayBlockShapePickSound();
    PlayHapticLight();
}

void UIFeedback::PlayBlockShapePlaceEffect() {
    if (auto* a = Audio()) a->PlayBlockShapePlaceSound();
    PlayHapticLight();
}

void UIFeedback::PlayBlockShapeResetEffect() {
    if (auto* a = Audio()) a->PlayBlockShapeResetSound();
    PlayHapticLight();
}

void UIFeedback::PlayHapticLight() {
    Pulse(FeedbackType::LightImpact);
}
void UIFeedback::PlayHapticMedium() {
    Pulse(FeedbackType::MediumImpact);
}
void UIFeedback::PlayHapticHeavy() {
    Pulse(FeedbackType::HeavyImpact);
}
