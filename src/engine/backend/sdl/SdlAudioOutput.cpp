/*
 * Plays one-shots on two groups of mixer channels and music on SDL_mixer's single stream, keeping
 * each level apart from the master volume so that either can change alone. Clip checks come before
 * the device test, which is how a silent run still reports missing files. When following the
 * game's clock, the calling thread holds the device lock between frames and lets the audio thread
 * mix only up to the game's time; the count of mixed frames, under its own mutex, is what the two
 * threads meet on.
 */
#include "engine/backend/sdl/SdlAudioOutput.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

constexpr int kEffectsTag = 1;
constexpr int kQuietTag = 2;
// Channels 0 to 11 carry effects and 12 to 15 the quiet group; InGroup and the group calls in Open
// rely on this layout.
constexpr int kChannels = SdlAudioOutput::EffectChannels + SdlAudioOutput::QuietChannels;

// Maps 0..1 onto the mixer's 0..128, rounding to nearest: 0.2 gives 25.6, so 26.
int MixVolume(float level) {
    return static_cast<int>(std::lround(Mathf::Clamp01(level) * MIX_MAX_VOLUME));
}

bool InGroup(int channel, AudioChannel group) {
    return group == AudioChannel::Quiet ? channel >= SdlAudioOutput::EffectChannels
                                        : channel < SdlAudioOutput::EffectChannels;
}

/// SDL_mixer does not say which device it opened; it is the one device playing. 0 when that
/// cannot be told.
SDL_AudioDeviceID MixerDevice() {
    SDL_AudioDeviceID found = 0;
    // SDL numbers open output devices from 1 and keeps at most 16 open.
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_PLAYING) continue;
        // With two devices playing there is no telling which is the mixer's, so the answer is 0
        // and neither gets locked.
        if (found != 0) {
            found = 0;
            break;
        }
        found = id;
    }
    SDL_ClearError();  // the ids not open left "invalid audio device"
    return found;
}

/// How long the game waits for the device to mix before it stops following the game's clock.
constexpr auto kMixerStalled = std::chrono::seconds(10);

}  // namespace

struct SdlAudioOutput::Impl {
    bool device = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // null: could not be decoded
    std::unordered_map<std::string, bool> exists;
    std::array<float, kChannels> levels{};  // per channel, before the master volume
    Mix_Music* music = nullptr;
    std::string musicPath;
    float musicVolume = 1.0f;

    // Following the game's clock (headless). The mixer fills buffers on SDL's audio thread;
    // `mixed` counts their sample frames.
    int frequency = 44100;
    // Two channels of 16-bit samples; Open replaces it when the mixer reports its real format.
    int bytesPerFrame = 4;
    SDL_AudioDeviceID mixerDevice = 0;
    bool held = false;  // this thread holds the mixer between frames
    bool following = false;
    bool stalled = false;  // the device stopped mixing: the game no longer waits for it
    // The origin pairs a game time with the frame count mixed by then; targets are measured from
    // it.
    double originTime = 0;
    std::uint64_t originFrames = 0;
    double lastTime = 0;
    // Written by the game's thread and read by the audio thread in AfterMix, hence atomic.
    std::atomic<double> gameTime{0};
    std::mutex mixedMutex;
    std::condition_variable mixedGrew;
    std::uint64_t mixed = 0;
    std::FILE* record = nullptr;

    ~Impl() {
        // Without a device nothing was opened, so there is nothing to release.
        if (!device) return;
        // The audio thread must be free to finish before the device closes.
        if (held) SDL_UnlockAudioDevice(mixerDevice);
        // Playback stops before the chunks and music it reads are freed. The record is closed
        // last, since AfterMix may write to it until the audio is closed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (record) std::fclose(record);
    }

    /// On the audio thread, after each buffer is mixed.
    static void AfterMix(void* self, Uint8*, int bytes) {
        auto& impl = *static_cast<Impl*>(self);
        // A buffer of 4096 bytes at 4 bytes a frame counts as 1024 frames.
        const int frames = bytes / impl.bytesPerFrame;
        if (impl.record) std::fprintf(impl.record, "%.6f %d\n", impl.gameTime.load(), frames);
        {
            std::lock_guard lock(impl.mixedMutex);
            impl.mixed += static_cast<std::uint64_t>(frames);
        }
        impl.mixedGrew.notify_all();
    }

    void StartRecord() {
        const char* file = std::getenv("TESSIVO_AUDIO_RECORD");
        if (!file || !*file) return;
        record = std::fopen(file, "w");
        if (!record) Log::Errorf("[SDL] cannot write the audio record to {}", file);
    }

    bool Open() {
        // Either failure leaves the audio subsystem as it was found, and the caller then carries
        // on as if no device had been wanted.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warningf("[SDL] no audio ({}); sounds are silent", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Warningf("[SDL] no audio device ({}); sounds are silent", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        Mix_AllocateChannels(kChannels);
        // Both ends of a group's range are inclusive, hence the minus one.
        Mix_GroupChannels(0, EffectChannels - 1, kEffectsTag);
        Mix_GroupChannels(EffectChannels, kChannels - 1, kQuietTag);
        Uint16 format = MIX_DEFAULT_FORMAT;
        int channels = 2;
        // The device may run at another rate or format than asked for. If the query fails, the
        // defaults of 44100 Hz and 4 bytes stand.
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0)
            bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        // The record is opened before the hook is installed, so the audio thread does not see it
        // change.
        StartRecord();
        Mix_SetPostMix(&Impl::AfterMix, this);
        return true;
    }

    // Turns the game's time into a count of sample frames, frees the mixer until that many are
    // mixed, then locks it again. Expects to be called from one thread, as the lock is held from
    // call to call.
    void FollowGameTime(double seconds) {
        gameTime.store(seconds);
        // A stall is final: the mixer was unlocked before the wait that failed and is left running
        // freely.
        if (stalled) return;
        if (!following) {
            following = true;
            mixerDevice = MixerDevice();
            if (mixerDevice == 0)
                Log::Warning("[SDL] the mixer's device is not known; sound may run ahead");
            std::lock_guard lock(mixedMutex);
            originFrames = mixed;
            originTime = lastTime = seconds;
        }
        // A clock that jumped (a device that slept) moves the origin instead.
        if (seconds - lastTime > 1.0) originTime += seconds - lastTime;
        lastTime = seconds;
        // At 44100 Hz, a game time 1/60 s past the origin asks for 735 frames more than the
        // origin's count. Measuring from the origin rather than the last call keeps rounding
        // errors from adding up.
        const auto target = originFrames + static_cast<std::uint64_t>(std::llround(
                                               std::max(0.0, seconds - originTime) * frequency));
        std::unique_lock lock(mixedMutex);
        if (mixed < target) {
            // The audio thread needs the device lock to mix, so waiting while still holding it
            // would only end in the timeout.
            if (held) SDL_UnlockAudioDevice(mixerDevice);
            held = false;
            if (!mixedGrew.wait_for(lock, kMixerStalled, [&] { return mixed >= target; })) {
                stalled = true;
                Log::Warningf(
                    "[SDL] the sound device has not caught up with the game in {} s; no longer "
                    "waiting for it",
                    kMixerStalled.count());
                return;
            }
        }
        // Released before the device is locked: the audio thread takes this mutex in AfterMix
        // while it holds the device lock, and taking the two in the opposite order here could
        // deadlock.
        lock.unlock();
        // Held until the next frame's call: the device mixes only while the game waits for it.
        if (!held && mixerDevice != 0) {
            SDL_LockAudioDevice(mixerDevice);
            held = true;
        }
    }

    /// Checked once per path, with or without a device.
    bool Exists(const std::string& path) {
        // The answer is cached either way, so a missing clip is logged once and a file added later
        // is not noticed.
        if (auto it = exists.find(path); it != exists.end()) return it->second;
        std::error_code ec;
        const auto file = Resources::Resolve(path);
        const bool found = file && std::filesystem::is_regular_file(*file, ec);
        if (!found) Log::Errorf("[SDL] audio clip missing: {}", path);
        return exists.emplace(path, found).first->second;
    }

    // The path must resolve, as the result is dereferenced unchecked; PlayOneShot asks Exists
    // first. A failed decode is cached as null and not tried again.
    Mix_Chunk* Chunk(const std::string& path) {
        if (auto it = chunks.find(path); it != chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(Resources::Resolve(path)->c_str());
        if (!chunk) Log::Errorf("[SDL] cannot decode audio clip {}: {}", path, Mix_GetError());
        return chunks.emplace(path, chunk).first->second;
    }

    // Prefers an idle channel, then the one that has played longest, whose sound is cut off by the
    // new one. If the mixer names neither, the group's first channel is used.
    static int FreeChannel(int tag) {
        int channel = Mix_GroupAvailable(tag);
        if (channel < 0) channel = Mix_GroupOldest(tag);
        return channel >= 0 ? channel : (tag == kQuietTag ? EffectChannels : 0);
    }

    void ApplyMusicVolume(float master) const { Mix_VolumeMusic(MixVolume(musicVolume * master)); }
};

SdlAudioOutput::SdlAudioOutput(bool openDevice) : impl_(std::make_unique<Impl>()) {
    impl_->device = openDevice && impl_->Open();
}

SdlAudioOutput::~SdlAudioOutput() = default;

bool SdlAudioOutput::HasDevice() const {
    return impl_->device;
}

void SdlAudioOutput::FollowGameTime(double seconds) {
    if (impl_->device) impl_->FollowGameTime(seconds);
}

void SdlAudioOutput::PlayOneShot(const AudioClip& clip, float volume, AudioChannel channel) {
    if (!clip) {
        Log::Warning("[SDL] PlayOneShot was called without a clip");
        return;
    }
    // Exists comes first in the test so that a missing clip is logged without a device too.
    if (!impl_->Exists(clip.Path()) || !impl_->device) return;
    Mix_Chunk* chunk = impl_->Chunk(clip.Path());
    if (!chunk) return;
    const bool quiet = channel == AudioChannel::Quiet;
    const int ch = Impl::FreeChannel(quiet ? kQuietTag : kEffectsTag);
    const float level = Mathf::Clamp01(volume) * (quiet ? QuietLevel : 1.0f);
    // Kept without the master volume, so SetMasterVolume can rescale it. A quiet clip at 0.8
    // stores 0.4; with a master of 0.5 the mixer gets 0.2 of 128, so 26.
    impl_->levels[static_cast<std::size_t>(ch)] = level;
    Mix_Volume(ch, MixVolume(level * master_));
    if (Mix_PlayChannel(ch, chunk, 0) < 0)
        Log::Warningf("[SDL] cannot play {}: {}", clip.Path(), Mix_GetError());
}

void SdlAudioOutput::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    if (!clip) {
        Log::Warning("[SDL] PlayMusic was called without a clip");
        return;
    }
    if (!impl_->Exists(clip.Path())) return;
    // Remembered even without a device, and before the check for a clip already playing.
    impl_->musicVolume = Mathf::Clamp01(volume);
    if (!impl_->device) return;
    // The mixer counts paused music as playing, so asking for the same clip again leaves it
    // paused, and the loop argument is not applied.
    if (impl_->music && impl_->musicPath == clip.Path() && Mix_PlayingMusic())
        return impl_->ApplyMusicVolume(master_);
    Mix_HaltMusic();
    if (impl_->music) Mix_FreeMusic(impl_->music);
    // If loading fails the path is set but the music is null, so the next request for this clip
    // tries again.
    impl_->musicPath = clip.Path();
    impl_->music = Mix_LoadMUS(Resources::Resolve(clip.Path())->c_str());
    if (!impl_->music) {
        Log::Errorf("[SDL] cannot decode music {}: {}", clip.Path(), Mix_GetError());
        return;
    }
    impl_->ApplyMusicVolume(master_);
    // The count is of plays, not repeats: 1 plays once and -1 goes on until stopped.
    if (Mix_PlayMusic(impl_->music, loop ? -1 : 1) != 0) {
        Log::Warningf("[SDL] cannot play music {}: {}", clip.Path(), Mix_GetError());
    }
}

void SdlAudioOutput::StopMusic() {
    // The stream stays loaded, but it no longer counts as playing, so PlayMusic loads the clip
    // afresh.
    if (impl_->device) Mix_HaltMusic();
}

void SdlAudioOutput::PauseMusic() {
    if (impl_->device) Mix_PauseMusic();
}

void SdlAudioOutput::ResumeMusic() {
    if (impl_->device) Mix_ResumeMusic();
}

bool SdlAudioOutput::IsMusicPlaying() const {
    return impl_->device && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioOutput::SetMusicVolume(float volume) {
    impl_->musicVolume = Mathf::Clamp01(volume);
    if (impl_->device) impl_->ApplyMusicVolume(master_);
}

void SdlAudioOutput::SetMasterVolume(float volume) {
    master_ = Mathf::Clamp01(volume);
    if (!impl_->device) return;
    // Recomputed from the stored levels rather than the current mixer volumes, so going to 0 and
    // back loses nothing.
    for (int ch = 0; ch < kChannels; ++ch)
        Mix_Volume(ch, MixVolume(impl_->levels[static_cast<std::size_t>(ch)] * master_));
    impl_->ApplyMusicVolume(master_);
}

std::vector<int> SdlAudioOutput::PlayingVolumes(AudioChannel group) const {
    std::vector<int> out;
    if (!impl_->device) return out;
    for (int ch = 0; ch < kChannels; ++ch) {
        // A volume of -1 reads the setting without changing it.
        if (InGroup(ch, group) && Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
    }
    return out;
}

int SdlAudioOutput::MusicVolume() const {
    return impl_->device && Mix_PlayingMusic() ? Mix_VolumeMusic(-1) : -1;
}

}  // namespace engine::sdl
