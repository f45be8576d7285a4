/*
 * Stands between the game and the platform's notifications, and plans the reminders that call a
 * player back. Initialize creates the platform, registers the default channel and, if
 * notifications are enabled, runs MissYouNotification, which leads to PlanAndSchedule. Each
 * scheduled id is saved in the preferences under its notification type, so a later run can cancel
 * by type. Delivered notifications come back through the platform's event to
 * OnNotificationReceived. Without a platform, calls end early, mostly with a log line.
 */
#include "notifications/NotificationsManager.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/ZoltGameManagerClock.h"
#include "localization/LocalizationManager.h"
#include "notifications/ReminderPlan.h"
#include "persistence/InvariantDate.h"
#include "persistence/ZoltPrefs.h"

namespace StandardModules::Notifications {
namespace {

std::string Tagged(std::string_view message) {
    return std::string(NotificationsManager::DEBUG_LOG_TAG) + std::string(message);
}

// Drops the fraction of a second before formatting.
std::string TimeText(platform::DateTime time) {
    return InvariantDate::Format(std::chrono::floor<std::chrono::seconds>(time));
}

}  // namespace

// The result depends on `Platform` alone; a missing Initialize is only logged, as an error or, for
// callers passing false, as information.
bool NotificationsManager::CheckPlatform(bool errorBeforeInit) const {
    if (!isInitialized) {
        const std::string line = Tagged("need to call initialize first.");
        if (errorBeforeInit)
            engine::Log::Error(line);
        else
            engine::Log::Info(line);
    }
    if (!Platform) {
        engine::Log::Info(Tagged("Platform is not supported"));
        return false;
    }
    return true;
}

void NotificationsManager::Initialize() {
    if (isInitialized) {
        engine::Log::Info(Tagged("NotificationsManager already initialized."));
        return;
    }
    // Set before anything else because MissYouNotification, reached further down, would otherwise
    // postpone itself. It stays set when no platform is created, so a second call does not try the
    // factory again.
    isInitialized = true;
    if (PlatformFactory) Platform = PlatformFactory();
    if (!Platform) {
        engine::Log::Info(Tagged("Platform is null because of unsupported platform."));
        return;
    }
    const GameNotificationChannel channel(DEFAULT_CHANNEL_NAME, DEFAULT_CHANNEL_NAME,
                                          "Default Channel for all alerts");
    // Has to precede the permission step, which may schedule at once: the desktop platform looks
    // up a channel's urgency and sound at the moment of scheduling.
    Platform->RegisterChannel(channel);
    Platform->SetDefaultChannelId(channel.Id);
    RequestAndScheduleNotificationPermissions();
    // The callback captures `this`; the subscription is kept in `received_` so that Dispose can
    // end it.
    received_ = Platform->NotificationReceived.Subscribe(
        [this](std::shared_ptr<IGameNotification> n) { OnNotificationReceived(n); });
    engine::Log::Info(Tagged("initialized"));
}

void NotificationsManager::RequestAndScheduleNotificationPermissions() {
    if (AreNotificationsEnabled()) {
        MissYouNotification();
        return;
    }
    // A prompt needs a settings source that does not ask for a delay; without `settings` the
    // player is not prompted here.
    const bool delay = settings && settings().delayNotificationPrompt;
    if (settings && !delay) RequestNotificationPermissions();
}

void NotificationsManager::RegisterChannel(const std::vector<GameNotificationChannel>& channels) {
    // Stricter than CheckPlatform: before Initialize this returns even if a platform is already
    // set.
    if (!isInitialized) {
        engine::Log::Error(Tagged("need to call initialize first."));
        return;
    }
    if (!Platform) {
        engine::Log::Info(Tagged("Platform is not supported"));
        return;
    }
    for (const GameNotificationChannel& channel : channels) {
        Platform->RegisterChannel(channel);
        engine::Log::Info(Tagged("registered channel : " + channel.Name));
    }
}

// Schedules one notification `seconds` from now and saves its id under `notificationType`. Using a
// type again overwrites the saved id without cancelling the earlier notification, so a caller who
// wants just one pending must cancel first.
void NotificationsManager::ScheduleNotification(double seconds, const std::string& title,
                                                const std::string& message,
                                                const std::string& notificationType,
                                                const std::string& channelId,
                                                bool /*showInForeground*/) {
    if (!CheckPlatform()) return;
    const std::shared_ptr<IGameNotification> notification = Platform->CreateNotification();
    if (!notification) {
        engine::Log::Error(Tagged("Notification is empty."));
        return;
    }
    const Settings values = settings ? settings() : Settings{};
    notification->SetTitle(title.empty() ? values.productName : title);
    notification->SetBody(message);
    notification->SetGroup(channelId.empty() ? DEFAULT_CHANNEL_NAME : channelId);
    // Rounds to the nearest clock tick, so fractions of a second are kept as far as the clock can
    // express them. A negative value gives a time in the past, which the desktop platform treats
    // as due.
    const auto delay = std::chrono::round<platform::Ticks>(std::chrono::duration<double>{seconds});
    notification->SetDeliveryTime(StandardModule::ZoltGameManagerClock::GetUtcNow() + delay);
    if (!values.notificationIconLarge.empty())
        notification->SetLargeIcon(values.notificationIconLarge);
    if (!values.notificationIconSmall.empty())
        notification->SetSmallIcon(values.notificationIconSmall);
    notification->SetNotificationIconColor(values.androidNotificationIconColor);
    Platform->ScheduleNotification(*notification);
    // Relies on the platform's record handing back the delivery time set above, since it is
    // dereferenced without a test.
    engine::Log::Info(
        Tagged(fmt::format("Notification scheduled: {0} - {1} - {2}", notification->Title(),
                           notification->Body(), TimeText(*notification->DeliveryTime()))));
    // Read only now because the platform may assign the id while scheduling.
    if (const std::optional<int> id = notification->Id()) ZoltPrefs::SetInt(notificationType, *id);
}

void NotificationsManager::CancelNotification(const std::string& notificationType) {
    if (!CheckPlatform(false)) return;
    // -1 stands for no saved id; the desktop platform gives out ids from 1 up. The saved id is not
    // cleared after cancelling, so a repeated cancel reaches the platform again, where the desktop
    // one ignores an id it no longer keeps.
    const int id = ZoltPrefs::GetInt(notificationType, -1);
    if (id == -1) {
        engine::Log::Info(Tagged(
            "Not cancelling notification; No notification id found for notification type : " +
            notificationType));
        return;
    }
    Platform->CancelNotification(id);
}

void NotificationsManager::CancelNotification(int id) {
    if (CheckPlatform()) Platform->CancelNotification(id);
}

void NotificationsManager::DismissNotification(int id) {
    if (CheckPlatform()) Platform->DismissNotification(id);
}

void NotificationsManager::CancelAllNotifications() {
    if (CheckPlatform()) Platform->CancelAllScheduledNotifications();
}

void NotificationsManager::DismissAllNotifications() {
    if (CheckPlatform(false)) Platform->DismissAllDisplayedNotifications();
}

// Covers the missing platform too, so callers need no null test of their own.
bool NotificationsManager::AreNotificationsEnabled() const {
    return Platform && Platform->AreNotificationsEnabled();
}

void NotificationsManager::RequestNotificationPermissions(std::function<void()> granted,
                                                          std::function<void()> refused) {
    // When notifications are already on, `granted` runs before this returns and no coroutine is
    // started.
    if (AreNotificationsEnabled()) {
        if (granted) granted();
        return;
    }
    StartCoroutine(PermissionRequest());
    (void)refused;  // the platform's own prompt answers; nothing here waits for it
}

engine::Routine NotificationsManager::PermissionRequest() {
    engine::Log::Info("Requesting notification permission...");
    co_await engine::NextFrame{};
}

// Tries again by way of MissYouNotification, which comes back here until `isInitialized` is set.
// The flag limits the two warnings to the first attempt.
void NotificationsManager::Reschedule() {
    if (!_warnedAboutNonInit) {
        _warnedAboutNonInit = true;
        engine::Log::Warning(Tagged(
            "Notification was attempted to be scheduled, but NotificationsManager is not init "
            "yet"));
        engine::Log::Warning(
            Tagged("We will silently re-attempt scheduling every 5 seconds until it works. This "
                   "warning won't be displayed again this app-open, but if you're concerned, check "
                   "for a log that says Notifications initialized in a few seconds!"));
    }
    Invoke("MissYouNotification", kRetrySeconds, [this] { MissYouNotification(); });
}

// The order of the tests matters. The player's switch is looked at before the system's permission,
// so that turning reminders off also cancels pending ones when the system currently disallows
// notifications.
void NotificationsManager::MissYouNotification() {
    if (!isInitialized) {
        Reschedule();
        return;
    }
    if (playerAllowsNotifications && !playerAllowsNotifications()) {
        // Whatever an earlier run left with the system goes too.
        engine::Log::Info(
            "Not starting MissYouNotification because the player turned notifications off");
        CancelAllNotifications();
        return;
    }
    if (!AreNotificationsEnabled()) {
        engine::Log::Info("Not starting MissYouNotification because notifications aren't enabled");
        return;
    }
    engine::Log::Info("Starting Miss You Notifications");
    // Keeps a failure in planning or in a settings callback from reaching Initialize or the timed
    // retry. Reminders scheduled before the exception stay scheduled.
    try {
        PlanAndSchedule(settings ? settings() : Settings{});
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("error setting up notifications: ") + e.what());
    }
}

// Shuffles the tips, asks PlanReminders which reminders suit the time of day, replaces each
// planned type, and finally cancels the types left out of the plan.
void NotificationsManager::PlanAndSchedule(const Settings& values) {
    // Each text is ordered by a fresh random number of its own, as a shuffle.
    std::mt19937_64 random(engine::Random::NextSeed());
    std::vector<std::pair<std::uint64_t, std::string>> keyed;
    for (const std::string& tip : values.tips) keyed.emplace_back(random(), tip);
    // Compares the random keys only; equal keys leave the tips in their given order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CancelNotification(std::string(kMissYouType));
    const platform::DateTime now = StandardModule::ZoltGameManagerClock::GetUtcNow();
    // Seconds since midnight UTC, not local time: 13:05:30 gives 47130.
    const auto timeOfDay =
        std::chrono::floor<std::chrono::seconds>(now - std::chrono::floor<std::chrono::days>(now));
    const ReminderSwitches switches{values.showNightNotifs, values.showEveningNotifs,
                                    values.showLunchNotifs};
    // The planner is told how many texts there are because `reminder.text` is used below as an
    // index into `keyed` and must stay under that size.
    const std::vector<PlannedReminder> plan = PlanReminders(timeOfDay, keyed.size(), switches);
    for (const PlannedReminder& reminder : plan) {
        // Must come before scheduling, which overwrites the id saved for this type; after that the
        // earlier reminder could no longer be found by type.
        CancelNotification(reminder.type);
        const auto title = values.titleTags.find(reminder.kind);
        ScheduleNotification(
            static_cast<double>(reminder.in.count()),
            title == values.titleTags.end() ? values.productName : Text(title->second),
            Text(keyed[reminder.text].second), reminder.type, REMINDER_CHANNEL);
    }
    // A reminder an earlier start scheduled and this one does not (its remote switch is off
    // now) would otherwise still come: each start leaves exactly what it planned.
    for (const std::string& type : ReminderTypes()) {
        const bool planned = std::any_of(plan.begin(), plan.end(),
                                         [&](const PlannedReminder& r) { return r.type == type; });
        // The test for -1 skips types that have no saved id, which CancelNotification would
        // otherwise log one by one.
        if (!planned && ZoltPrefs::GetInt(type, -1) != -1) CancelNotification(type);
    }
}

// An injected `localize` takes precedence over the localization manager. Where there is no
// manager, no localization support or no translation, the tag itself becomes the text.
std::string NotificationsManager::Text(const std::string& tag) const {
    if (localize) return localize(tag);
    const auto* l = Localization::LocalizationManager::ExistingInstance();
    if (!l || !l->isLocalizationSupported) return tag;
    return l->GetTextWithTag(tag).value_or(tag);
}

void NotificationsManager::OnPlayerSwitchChanged(bool enabled) {
    if (!isInitialized) return;  // the start schedules or not, as the switch then says
    if (enabled) {
        // MissYouNotification asks `playerAllowsNotifications` again, so the stored switch must
        // already have its new value when this is called; otherwise the reminders would be
        // cancelled instead of planned.
        MissYouNotification();
        return;
    }
    engine::Log::Info(Tagged("the player turned notifications off; cancelling every reminder"));
    CancelAllNotifications();
    DismissAllNotifications();
}

void NotificationsManager::OnNotificationReceived(
    const std::shared_ptr<IGameNotification>& notification) {
    if (!notification) return;
    engine::Log::Info(Tagged(" got notification : " + notification->Title()));
    // Listeners are told before the dismissal. The desktop platform shows a reminder before
    // raising its event, so the dismissal below then closes the one just shown, leaving the game
    // to present it while in front.
    LocalNotificationDelivered.Raise(notification);
    if (const std::optional<int> id = notification->Id()) DismissNotification(*id);
}

void NotificationsManager::OnForeground() {
    if (Platform) Platform->OnForeground();
}

void NotificationsManager::OnBackground() {
    if (Platform) Platform->OnBackground();
}

// Has to run every frame: the desktop platform finds due reminders only in its own Update.
void NotificationsManager::Update() {
    if (Platform) Platform->Update();
}

void NotificationsManager::Dispose() {
    // Ends the subscription before the platform is released, because the event belongs to the
    // platform. `isInitialized` stays set, so a later Initialize returns early and creates no new
    // platform.
    received_.Reset();
    Platform.reset();
}

void NotificationsManager::OnDestroy() {
    Dispose();
}

}  // namespace StandardModules::Notifications
