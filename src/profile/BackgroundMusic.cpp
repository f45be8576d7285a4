/*
 * Starts the music one second after Awake if the profile allows it, then pauses and resumes it as
 * the music setting changes. Both paths meet in Resume, where clipSet_ tells a first start from a
 * continuation.
 */
#include "profile/BackgroundMusic.h"

#include "engine/scene/SceneGraph.h"
#include "profile/ProfileManager.h"

namespace {
engine::AudioOutput& Channel() {
    return engine::Application::Current().GetBackend().Audio();
}
}  // namespace

void BackgroundMusic::Awake() {
    // With an instance already registered, this copy is neither kept across scenes nor given a
    // delayed start.
    if (StandardModule::Singleton<BackgroundMusic>::ExistingInstance()) return;
    engine::SceneGraph::Get().DontDestroyOnLoad(GetNode());
    Invoke("StartMusic", 1.0f, [this] { StartMusic(); });
}

void BackgroundMusic::OnEnable() {
    Singleton::OnEnable();
    // Only the registered instance subscribes, so one switch is not handled twice.
    if (ExistingInstance() != this) return;
    changed_ = ProfileManager::OnMusicStatusChangedEvent.Subscribe(
        [this](bool on) { OnMusicStatusChanged(on); });
}

void BackgroundMusic::OnDisable() {
    changed_.Reset();
}

bool BackgroundMusic::IsPlaying() const {
    return clipSet_ && Channel().IsMusicPlaying();
}

void BackgroundMusic::StartMusic() {
    if (ProfileManager::IsMusicEnabled() && !IsPlaying()) Resume();
}

void BackgroundMusic::Resume() {
    if (!BGMusicMain) {
        engine::Log::Error("[BackgroundMusic] BGMusicMain is not set: no music");
        return;
    }
    // PlayMusic is called once; after that ResumeMusic continues the clip already set.
    if (!clipSet_) {
        Channel().PlayMusic(BGMusicMain, volume, true);
        clipSet_ = true;
    } else if (!Channel().IsMusicPlaying()) {
        Channel().ResumeMusic();
    }
}

void BackgroundMusic::OnMusicStatusChanged(bool on) {
    if (on)
        Resume();
    else if (clipSet_)
        Channel().PauseMusic();
}
