#pragma once
// The desktop's game service: the player counts as signed in, and each achievement's progress
// is kept in the preference store ("achievementProgress_" + id, the highest reported percent),
// so it survives restarts as a phone's service would keep it. Its list of achievements is the
// game's own screen, shown by the presenter the shell installs. Answers come at once, on the
// caller's thread.

#include <functional>
#include <mutex>

#include "platform/GameService.h"

namespace platform {

class LocalGameService final : public GameService {
public:
    static constexpr const char* kProgressKeyPrefix = "achievementProgress_";
    /// The ids reported so far, separated by newlines, so that a load can list them.
    static constexpr const char* kIdsKey = "achievementIds";

    using Presenter = std::function<void()>;
    static void SetPresenter(Presenter presenter);

    bool IsAuthenticated() const override { return true; }
    void Authenticate(SignedIn done) const override;
    void LoadAchievements(Loaded done) const override;
    void ReportProgress(const std::string& id, double percent, Reported done) const override;
    void ShowAchievementsUI() const override;

    /// The stored progress of `id` in percent; 0 when none was reported.
    static double StoredProgress(const std::string& id);

private:
    static std::mutex& PresenterMutex();
    static Presenter& PresenterSlot();
};

}  // namespace platform
