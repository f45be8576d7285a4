#pragma once
// The running count of game overs that decides when the review prompt is asked for, shared by
// the end-of-game sequence and the game-over panel.

#include <algorithm>
#include <vector>

#include "profile/ProfileManager.h"

struct GameOverReview {
    static constexpr const char* kGameOverIdKey = "gameOverId";

    /// Whether the profile asks for the review prompt at this game-over count.
    static bool IsReviewSession(int gameOverId) {
        const ProfileManager* profile = ProfileManager::Instance();
        if (!profile) return false;
        const std::vector<int>& ids = profile->gameOverReviewSessions;
        return std::find(ids.begin(), ids.end(), gameOverId) != ids.end();
    }
};
