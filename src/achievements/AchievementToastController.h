#pragma once
// The toast of a completed achievement: at most three copies of one message wait at a time,
// it rests a little below the top edge, and listeners may be told of a click on it (the
// panel takes no touches itself, so a click comes from whoever forwards one). It shows every
// reward the quest-reward book-keeping grants while it is enabled.

#include <functional>
#include <map>
#include <string>

#include "achievements/ToastController.h"
#include "achievements/ZoltAchievement.h"
#include "engine/core/Event.h"

namespace StandardModules::Toast {

class AchievementToastController : public ToastController {
public:
    /// More copies of one message than this are dropped.
    static constexpr int kMaxQueuedCopies = 3;

    static inline std::map<std::string, std::function<void(const std::string&)>> OnClickListeners;

    void Send(const std::string& message, float hangTime = -1) override;
    void OnClick();

    /// "Achievement unlocked: " and the achievement's name, in the game's language.
    static std::string UnlockedMessage(
        const Social_Platform_Plugin::Scripts::ZoltAchievement& achievement);
    int QueuedCopies(const std::string& message) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    float HiddenY() const override;
    float ShownY() const override;
    void OnDequeued(const std::string& message) override;

private:
    std::map<std::string, int> _messageCounts;
    engine::Event<const Social_Platform_Plugin::Scripts::ZoltAchievement&>::Subscription granted_;
};

}  // namespace StandardModules::Toast
