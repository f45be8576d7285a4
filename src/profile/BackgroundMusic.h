#pragma once
// The looping music. It starts a second after it is created when the music
// switch is on, pauses and resumes with the switch, and survives scene loads
// so a new scene never restarts the loop (a copy in a later scene stands down).

#include "engine/assets/AudioClip.h"
#include "engine/core/Event.h"
#include "framework/Singleton.h"

class BackgroundMusic : public StandardModule::Singleton<BackgroundMusic> {
public:
    engine::AudioClip BGMusicMain;
    /// Volume of the music channel, 0..1.
    float volume = 0.6f;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("BGMusicMain", BGMusicMain);
        v.Field("volume", volume);
    }

    /// Music switch on: starts the loop when no clip is set yet, else continues it. Off: pauses.
    void OnMusicStatusChanged(bool on);
    /// The channel is sounding now.
    bool IsPlaying() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartMusic();
    void Resume();

    bool clipSet_ = false;
    engine::Event<bool>::Subscription changed_;
};
