#include "engine/backend/sdl/SdlAudioOutput.h"

#include <array>
#include <cmath>
#include <filesystem>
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
constexpr int kChannels = SdlAudioOutput::EffectChannels + SdlAudioOutput::QuietChannels;

int MixVolume(float level) {
    return static_cast<int>(std::lround(Mathf::Clamp01(level) * MIX_MAX_VOLUME));
}

bool InGroup(int channel, AudioChannel group) {
    return group == AudioChannel::Quiet ? channel >= SdlAudioOutput::EffectChannels
                                        : channel < SdlAudioOutput::EffectChannels;
}

}  // namespace

struct SdlAudioOutput::Impl {
    bool device = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // null: could not be decoded
    std::unordered_map<std::string, bool> exists;
    std::array<float, kChannels> levels{};  // per channel, before the master volume
    Mix_Music* music = nullptr;
    std::string musicPath;
    float musicVolume = 1.0f;

    ~Impl() {
        if (!device) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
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
        Mix_GroupChannels(0, EffectChannels - 1, kEffectsTag);
        Mix_GroupChannels(EffectChannels, kChannels - 1, kQuietTag);
        return true;
    }

    /// Checked once per path, with or without a device.
    bool Exists(const std::string& path) {
        if (auto it = exists.find(path); it != exists.end()) return it->second;
        std::error_code ec;
        const auto file = Resources::Resolve(path);
        const bool found = file && std::filesystem::is_regular_file(*file, ec);
        if (!found) Log::Errorf("[SDL] audio clip missing: {}", path);
        return exists.emplace(path, found).first->second;
    }

    Mix_Chunk* Chunk(const std::string& path) {
        if (auto it = chunks.find(path); it != chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(Resources::Resolve(path)->c_str());
        if (!chunk) Log::Errorf("[SDL] cannot decode audio clip {}: {}", path, Mix_GetError());
        return chunks.emplace(path, chunk).first->second;
    }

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

void SdlAudioOutput::PlayOneShot(const AudioClip& clip, float volume, AudioChannel channel) {
    if (!clip) {
        Log::Warning("[SDL] PlayOneShot was called without a clip");
        return;
    }
    if (!impl_->Exists(clip.Path()) || !impl_->device) return;
    Mix_Chunk* chunk = impl_->Chunk(clip.Path());
    if (!chunk) return;
    const bool quiet = channel == AudioChannel::Quiet;
    const int ch = Impl::FreeChannel(quiet ? kQuietTag : kEffectsTag);
    const float level = Mathf::Clamp01(volume) * (quiet ? QuietLevel : 1.0f);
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
    impl_->musicVolume = Mathf::Clamp01(volume);
    if (!impl_->device) return;
    if (impl_->music && impl_->musicPath == clip.Path() && Mix_PlayingMusic())
        return impl_->ApplyMusicVolume(master_);
    Mix_HaltMusic();
    if (impl_->music) Mix_FreeMusic(impl_->music);
    impl_->musicPath = clip.Path();
    impl_->music = Mix_LoadMUS(Resources::Resolve(clip.Path())->c_str());
    if (!impl_->music) {
        Log::Errorf("[SDL] cannot decode music {}: {}", clip.Path(), Mix_GetError());
        return;
    }
    impl_->ApplyMusicVolume(master_);
    if (Mix_PlayMusic(impl_->music, loop ? -1 : 1) != 0) {
        Log::Warningf("[SDL] cannot play music {}: {}", clip.Path(), Mix_GetError());
    }
}

void SdlAudioOutput::StopMusic() {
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
    for (int ch = 0; ch < kChannels; ++ch)
        Mix_Volume(ch, MixVolume(impl_->levels[static_cast<std::size_t>(ch)] * master_));
    impl_->ApplyMusicVolume(master_);
}

std::vector<int> SdlAudioOutput::PlayingVolumes(AudioChannel group) const {
    std::vector<int> out;
    if (!impl_->device) return out;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (InGroup(ch, group) && Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
    }
    return out;
}

int SdlAudioOutput::MusicVolume() const {
    return impl_->device && Mix_PlayingMusic() ? Mix_VolumeMusic(-1) : -1;
}

}  // namespace engine::sdl
