#pragma once
// The feedback every control plays: a sound plus a haptic pulse. Haptics
// obey the vibration switch; sounds obey the sound switch (in AudioController).

#include "framework/Singleton.h"

class UIFeedback : public StandardModule::Singleton<UIFeedback> {
public:
    void PlayButtonPressEffect();
    void PlayBlockShapePickEffect();
    void PlayBlockShapePlaceEffect();
    void PlayBlockShapeResetEffect();
    void PlayHapticLight();
    void PlayHapticMedium();
    void PlayHapticHeavy();
};
