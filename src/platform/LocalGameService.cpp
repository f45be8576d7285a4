/*
 * Answers game-service calls from the preference store, which holds one float per achievement and
 * one newline-separated list of ids. Reporting writes both; loading walks the list to learn which
 * floats to read, so an id absent from the list is not loaded. The presenter is separate,
 * process-wide state behind its own mutex.
 */
#include "platform/LocalGameService.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace platform {
namespace {

std::vector<std::string> StoredIds() {
    std::vector<std::string> ids;
    std::istringstream in(engine::PlayerPrefs::GetString(LocalGameService::kIdsKey));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ids.push_back(line);
    return ids;
}

}  // namespace

std::mutex& LocalGameService::PresenterMutex() {
    static std::mutex m;
    return m;
}

LocalGameService::Presenter& LocalGameService::PresenterSlot() {
    static Presenter presenter;
    return presenter;
}

void LocalGameService::SetPresenter(Presenter presenter) {
    std::lock_guard lock(PresenterMutex());
    PresenterSlot() = std::move(presenter);
}

void LocalGameService::Authenticate(SignedIn done) const {
    if (done) done(true);
}

double LocalGameService::StoredProgress(const std::string& id) {
    return engine::PlayerPrefs::GetFloat(kProgressKeyPrefix + id, 0.0f);
}

void LocalGameService::LoadAchievements(Loaded done) const {
    std::vector<AchievementState> states;
    for (const std::string& id : StoredIds()) states.push_back({id, StoredProgress(id)});
    if (done) done(std::move(states));
}

void LocalGameService::ReportProgress(const std::string& id, double percent, Reported done) const {
    // An id goes into a preference key and a newline-separated list: refuse what would break
    // either, as a service refuses an id it does not know.
    const bool badId = id.empty() || id.size() > 64 ||
                       std::any_of(id.begin(), id.end(), [](char c) { return c == '\n'; });
    // Rejecting non-finite values must come before the clamp: infinity would become 100 and store
    // a finished achievement, and NaN would pass through std::clamp unchanged.
    if (badId || !std::isfinite(percent)) {
        engine::Log::Warningf("[LocalGameService] refused a progress report for id '{}' ({})", id,
                              percent);
        if (done) done(false);
        return;
    }
    const double clamped = std::clamp(percent, 0.0, 100.0);
    // Progress only rises: with 40 stored, a report of 25 changes nothing and 250 is stored as
    // 100. A first report of 0 writes no float, yet the id is still listed below.
    if (clamped > StoredProgress(id))
        engine::PlayerPrefs::SetFloat(kProgressKeyPrefix + id, static_cast<float>(clamped));
    std::vector<std::string> ids = StoredIds();
    // Each id is listed once, and its trailing newline lets the next one be appended directly.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        std::string joined = engine::PlayerPrefs::GetString(kIdsKey);
        engine::PlayerPrefs::SetString(kIdsKey, joined + id + "\n");
    }
    engine::PlayerPrefs::Save();
    if (done) done(true);
}

void LocalGameService::ShowAchievementsUI() const {
    Presenter presenter;
    {
        // The presenter is copied under the lock and called after it is released, so it may itself
        // call SetPresenter without deadlocking.
        std::lock_guard lock(PresenterMutex());
        presenter = PresenterSlot();
    }
    if (presenter)
        presenter();
    else
        engine::Log::Warning("[LocalGameService] no achievements screen to show");
}

}  // namespace platform
