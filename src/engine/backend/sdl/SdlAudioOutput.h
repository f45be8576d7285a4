#pragma once
// Sound through SDL_mixer: 44.1 kHz stereo, one-shot effects on a group of
// channels, quieter one-shots on a smaller group played at a reduced level,
// and one looping music stream. The master volume scales everything,
// including sounds already playing. Clips are decoded on first use and kept.
// Without a device (headless, or none can be opened) every call is silent but
// clips are still checked, so a missing file is reported the same way.
// A headless run with a device (SDL's disk driver records it) runs the device
// on the game's clock (FollowGameTime), and with TESSIVO_AUDIO_RECORD=FILE set
// lists every buffer the mixer filled with the game time it was filled at.

#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine::sdl {

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int EffectChannels = 12;
    static constexpr int QuietChannels = 4;
    /// Level of the quiet group relative to effects.
    static constexpr float QuietLevel = 0.5f;

    /// Opens the default audio device unless `openDevice` is false.
    explicit SdlAudioOutput(bool openDevice);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void PlayOneShot(const AudioClip& clip, float volume, AudioChannel channel) override;
    /// Playing the clip that is already playing only changes its volume.
    void PlayMusic(const AudioClip& clip, float volume, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override;
    void SetMusicVolume(float volume) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return master_; }

    bool HasDevice() const;
    /// Called at the start of each frame of a headless run with the game's time: lets the
    /// device mix until its sound has reached that time, then holds the mixer until the next
    /// call. The sound then keeps step with a stepped clock, never more than a buffer ahead or
    /// behind, however fast or slow the machine runs the frames. A jump of the game's clock by
    /// more than a second is not waited out.
    void FollowGameTime(double seconds);
    /// Mixer volumes (0..128) of the channels of a group that are playing now.
    std::vector<int> PlayingVolumes(AudioChannel group) const;
    /// The music stream's mixer volume (0..128), -1 when no music is playing.
    int MusicVolume() const;

private:
    struct Impl;
    float master_ = 1.0f;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
