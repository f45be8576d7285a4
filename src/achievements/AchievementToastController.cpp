/*
 * Turns each granted quest reward into a localized line and passes it to the base toast queue,
 * limiting how many copies of one text wait there. Send raises a per-text count and OnDequeued
 * lowers it, called by the base as a message leaves the queue, so both must see the identical
 * text.
 */
#include "achievements/AchievementToastController.h"

#include "achievements/QuestRewards.h"
#include "engine/core/Log.h"
#include "localization/orvane/LocalizationExtentions.h"

namespace StandardModules::Toast {

using Social_Platform_Plugin::Scripts::QuestRewards;
using Social_Platform_Plugin::Scripts::ZoltAchievement;

void AchievementToastController::OnEnable() {
    granted_ = QuestRewards::OnRewardGrantedEvent.Subscribe(
        [this](const ZoltAchievement& achievement) { Send(UnlockedMessage(achievement)); });
}

void AchievementToastController::OnDisable() {
    granted_.Reset();
}

std::string AchievementToastController::UnlockedMessage(const ZoltAchievement& achievement) {
    using Orvane::Localization::LocalizationExtentions;
    const std::string name =
        LocalizationExtentions::TextOrBuiltIn(achievement.NameTag(), achievement.CanonicalName);
    const std::string format = LocalizationExtentions::TextOrBuiltIn("txtAchievementUnlocked",
                                                                     "Achievement unlocked: {0}");
    return LocalizationExtentions::FormatWith(format, name, std::string());
}

void AchievementToastController::Send(const std::string& message, float hangTime) {
    int& count = _messageCounts[message];
    // A new text starts at 0, so copies pass at counts 0, 1 and 2 and the fourth is dropped. The
    // copy on screen has left the queue and no longer counts.
    if (count >= kMaxQueuedCopies) return;
    // Counted before the base call: a hidden toast dequeues at once, and OnDequeued may then erase
    // this entry, leaving `count` dangling.
    ++count;
    ToastController::Send(message, hangTime);
}

void AchievementToastController::OnDequeued(const std::string& message) {
    const auto found = _messageCounts.find(message);
    if (found == _messageCounts.end()) return;
    if (--found->second <= 0) _messageCounts.erase(found);
}

int AchievementToastController::QueuedCopies(const std::string& message) const {
    const auto found = _messageCounts.find(message);
    return found == _messageCounts.end() ? 0 : found->second;
}

float AchievementToastController::HiddenY() const {
    return ParentHeight() + PanelHeight() / 1.15f;
}

float AchievementToastController::ShownY() const {
    // A parent 980 high puts the panel's centre at 800.
    return ParentHeight() / 1.225f;
}

void AchievementToastController::OnClick() {
    engine::Log::Info("Achievement toast clicked");
    const engine::Text* label = toastText.Get();
    const std::string shown = label ? label->text : std::string();
    // A copy: a listener may add or remove listeners.
    const auto listeners = OnClickListeners;
    for (const auto& [name, listener] : listeners)
        if (listener) listener(shown);
}

}  // namespace StandardModules::Toast
