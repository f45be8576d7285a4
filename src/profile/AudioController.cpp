/*
 * Sends effect clips to the audio backend, provided that sound is enabled in the profile. The
 * named play methods and the line-break choice end in PlayClip, which uses full volume on the
 * effects channel; PlayClipLow takes a volume and uses the quiet channel. Both ask for the setting
 * on each call, so a switch applies from the next sound on, with nothing to subscribe to.
 */
#include "profile/AudioController.h"

#include "engine/app/Application.h"
#include "profile/ProfileManager.h"

void AudioController::Reflect(engine::FieldVisitor& v) {
    v.Field("lowAudioDefaultVolume", lowAudioDefaultVolume);
    v.Field("btnPressSound", btnPressSound);
    v.Field("addGemsSound", addGemsSound);
    v.Field("addScoreSoundChord", addScoreSoundChord);
    v.Field("addGemsSoundChord", addGemsSoundChord);
    v.Field("blockPickSound", blockPickSound);
    v.Field("blockPlaceSound", blockPlaceSound);
    v.Field("blockResetSound", blockResetSound);
    v.Field("lineBreakSound1", lineBreakSound1);
    v.Field("lineBreakSound2", lineBreakSound2);
    v.Field("lineBreakSound3", lineBreakSound3);
    v.Field("lineBreakSound4", lineBreakSound4);
}

bool AudioController::SoundOn() const {
    return ProfileManager::IsSoundEnabled();
}

void AudioController::PlayClip(const engine::AudioClip& clip) {
    // An unset clip is skipped without a log line, so a sound may be left unassigned.
    if (!SoundOn() || !clip) return;
    engine::Application::Current().GetBackend().Audio().PlayOneShot(clip, 1.0f,
                                                                    engine::AudioChannel::Effects);
}

// Goes to its own channel, apart from the full-volume effects; the one-argument overload passes
// lowAudioDefaultVolume here.
void AudioController::PlayClipLow(const engine::AudioClip& clip, float volume) {
    if (!SoundOn() || !clip) return;
    engine::Application::Current().GetBackend().Audio().PlayOneShot(clip, volume,
                                                                    engine::AudioChannel::Quiet);
}

void AudioController::PlayLineBreakSound(int lines) {
    switch (lines) {
        case 1:
            PlayClip(lineBreakSound1);
            break;
        case 2:
            PlayClip(lineBreakSound2);
            break;
        case 3:
            PlayClip(lineBreakSound3);
            break;
        // Takes whatever is not 1 to 3, so five lines sound like four.
        default:
            PlayClip(lineBreakSound4);
            break;
    }
}
