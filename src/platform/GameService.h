#pragma once
// The platform's game service as the achievements see it: sign-in, the player's achievement
// states, progress reports and the service's own list of achievements. A phone's service
// answers on its own threads; callers queue the answers to the main thread before touching
// state. One service is installed for the process (the desktop's local one until another is).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Replaceable.h"

namespace platform {

class GameService {
public:
    struct AchievementState {
        std::string id;
        double percentCompleted = 0;
    };
    using SignedIn = std::function<void(bool success)>;
    using Loaded = std::function<void(std::vector<AchievementState> states)>;
    using Reported = std::function<void(bool success)>;

    virtual ~GameService() = default;

    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(SignedIn done) const = 0;
    virtual void LoadAchievements(Loaded done) const = 0;
    /// Records `percent` (0 to 100) for the achievement `id`; the service keeps the highest.
    virtual void ReportProgress(const std::string& id, double percent, Reported done) const = 0;
    /// Opens the service's list of the player's achievements.
    virtual void ShowAchievementsUI() const = 0;
};

class LocalGameService;
using GameServices = Replaceable<GameService, LocalGameService>;

}  // namespace platform
