#pragma once
// Where sounds go: one-shot effects on an effects channel and a quieter
// channel, a looping music channel, and a master volume. Backends implement
// it; the null output only records what was asked (tests read the record).

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"

namespace engine {

enum class AudioChannel { Effects, Quiet, Music };

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume, AudioChannel channel) = 0;
    virtual void PlayMusic(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void StopMusic() = 0;
    /// Holds the music where it is; ResumeMusic goes on from there.
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    /// Music is set and sounding (not paused, not stopped).
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
};

class NullAudioOutput final : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume;
        AudioChannel channel;
    };
    std::vector<Played> played;
    std::string music;
    bool musicPlaying = false;
    /// How often a music clip was started from its beginning.
    int musicStarts = 0;

    /// The most recent plays are kept for tests; a long headless run (the autoplay bot)
    /// must not grow without bound.
    static constexpr std::size_t kKept = 4096;

    void PlayOneShot(const AudioClip& clip, float volume, AudioChannel channel) override {
        if (played.size() >= kKept) played.erase(played.begin(), played.begin() + kKept / 2);
        played.push_back({clip.Path(), volume, channel});
    }
    void PlayMusic(const AudioClip& clip, float, bool) override {
        if (musicPlaying && music == clip.Path()) return;
        music = clip.Path();
        musicPlaying = true;
        ++musicStarts;
    }
    void StopMusic() override { musicPlaying = false; }
    void PauseMusic() override { musicPlaying = false; }
    void ResumeMusic() override { musicPlaying = !music.empty(); }
    bool IsMusicPlaying() const override { return musicPlaying; }
    void SetMusicVolume(float) override {}
    void SetMasterVolume(float v) override { master_ = v; }
    float MasterVolume() const override { return master_; }

private:
    float master_ = 1.0f;
};

}  // namespace engine
