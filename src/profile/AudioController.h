#pragma once
// Plays the effect sounds: once on the effects channel, or on the quieter
// channel at a given volume (the score and gem counters' chords).

#include "engine/assets/AudioClip.h"
#include "framework/Singleton.h"

class AudioController : public StandardModule::Singleton<AudioController> {
public:
    float lowAudioDefaultVolume = 0.1f;
    engine::AudioClip btnPressSound;
    engine::AudioClip addGemsSound;
    engine::AudioClip addScoreSoundChord;
    engine::AudioClip addGemsSoundChord;
    engine::AudioClip blockPickSound;
    engine::AudioClip blockPlaceSound;
    engine::AudioClip blockResetSound;
    engine::AudioClip lineBreakSound1;
    engine::AudioClip lineBreakSound2;
    engine::AudioClip lineBreakSound3;
    engine::AudioClip lineBreakSound4;

    void Reflect(engine::FieldVisitor& v) override;

    void PlayClip(const engine::AudioClip& clip);
    void PlayClipLow(const engine::AudioClip& clip) { PlayClipLow(clip, lowAudioDefaultVolume); }
    void PlayClipLow(const engine::AudioClip& clip, float volume);
    void PlayButtonClickSound() { PlayClip(btnPressSound); }
    void PlayBlockShapePickSound() { PlayClip(blockPickSound); }
    void PlayBlockShapePlaceSound() { PlayClip(blockPlaceSound); }
    void PlayBlockShapeResetSound() { PlayClip(blockResetSound); }
    /// One clip per count: 1, 2, 3, and the fourth for 4 lines or more.
    void PlayLineBreakSound(int lines);

private:
    bool SoundOn() const;
};
