/*
 * Keeps scheduled reminders in `kept_`, mirrored in a preference, and shows each one when its time
 * has come. ScheduleNotification turns a notification into a kept entry and may hand a timer to
 * the service. Update, called once a frame, takes due entries out of the list, shows them and, in
 * the foreground, raises NotificationReceived. The constructor loads what an earlier run left, and
 * the first Update with a usable clock drops those already due. A method that changes `kept_`
 * calls Store afterwards, or the preference would fall behind the list.
 */
#include "notifications/DesktopGameNotificationsPlatform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/ZoltGameManagerClock.h"
#include "notifications/GameNotification.h"
#include "persistence/ZoltPrefs.h"

namespace StandardModules::Notifications {
namespace {

constexpr const char* kTag = "[Notifications] ";

// Floors instead of truncating, so half a second before 1970 gives -1 and not 0. Due times and the
// current time both pass through here, so they are compared in whole seconds.
std::int64_t UnixSeconds(platform::DateTime t) {
    return std::chrono::floor<std::chrono::seconds>(t - platform::UnixEpoch).count();
}

// Yields 0 to 2, the range KeptReminders::Parse accepts. HighPriority is tested before the style,
// so a high-priority channel with style None still gives 2; an unregistered channel gives 1.
std::uint8_t UrgencyOf(const GameNotificationChannel* channel) {
    if (!channel) return 1;
    if (channel->HighPriority) return 2;
    return channel->Style == NotificationStyle::None ? 0 : 1;
}

}  // namespace

DesktopGameNotificationsPlatform::DesktopGameNotificationsPlatform(Options options)
    : options_(std::move(options)), kept_(LoadKept()) {
    // The ids are noted before this run can schedule anything, so that DropMissed can tell
    // inherited reminders from new ones.
    for (const KeptReminder& r : kept_) fromEarlierRun_.push_back(r.id);
}

// Removes entries that are both due and inherited. One scheduled under a new id before the clock
// was ready stays in the list, for Update to show.
void DesktopGameNotificationsPlatform::DropMissed(std::int64_t now) {
    const std::size_t before = kept_.size();
    std::erase_if(kept_, [&](const KeptReminder& r) {
        return r.at <= now && std::find(fromEarlierRun_.begin(), fromEarlierRun_.end(), r.id) !=
                                  fromEarlierRun_.end();
    });
    // Cleared before the early return, so the inherited ids are forgotten even when nothing was
    // dropped; from here on all entries are treated alike.
    fromEarlierRun_.clear();
    if (kept_.size() == before) return;
    engine::Log::Info(std::string(kTag) + std::to_string(before - kept_.size()) +
                      " reminder(s) came due while the game was closed; not shown again");
    Store();
}

std::vector<KeptReminder> DesktopGameNotificationsPlatform::LoadKept() {
    std::vector<std::string> problems;
    std::vector<KeptReminder> kept = KeptReminders::Parse(
        ZoltPrefs::GetString(KeptReminders::kPrefKey, "").value_or(""), problems);
    // Refused entries are only logged here; they leave the stored text at the next Store, which
    // writes `kept_` alone.
    for (const std::string& problem : problems)
        engine::Log::Warning(std::string(kTag) + "preference " + KeptReminders::kPrefKey + ": " +
                             problem + "; that reminder is dropped");
    return kept;
}

platform::DateTime DesktopGameNotificationsPlatform::Now() const {
    return options_.now ? options_.now() : StandardModule::ZoltGameManagerClock::GetUtcNow();
}

void DesktopGameNotificationsPlatform::Store() {
    // Made durable with the game's other preferences (its save points, the background, the
    // quit), not in transactions of its own: a full device must not lose the saved game for
    // it. Until then the reminder-only run finds the earlier list, whose timers this run has
    // already stopped, so nothing cancelled is ever shown.
    ZoltPrefs::SetString(KeptReminders::kPrefKey, KeptReminders::Write(kept_));
}

// Starts from the larger of the stored counter and the highest kept id, so a lost counter does not
// lead to an id still in the list: stored 5 with kept ids 3 and 9 gives 10. A negative counter
// counts as 0.
int DesktopGameNotificationsPlatform::NextId() {
    int last = std::max(ZoltPrefs::GetInt(KeptReminders::kLastIdKey, 0), 0);
    for (const KeptReminder& r : kept_) last = std::max(last, r.id);
    // Restarts at 1 near the top of the range, because `last + 1` would overflow at INT32_MAX.
    const int id = last >= INT32_MAX - 1 ? 1 : last + 1;
    ZoltPrefs::SetInt(KeptReminders::kLastIdKey, id);
    return id;
}

void DesktopGameNotificationsPlatform::RegisterChannel(const GameNotificationChannel& channel) {
    // Registering an id again replaces the earlier channel. Reminders already kept are unaffected,
    // since their urgency and silence were fixed when they were scheduled.
    channels_.insert_or_assign(channel.Id, channel);
}

std::shared_ptr<IGameNotification> DesktopGameNotificationsPlatform::CreateNotification() {
    return std::make_shared<GameNotification>();
}

platform::NotificationMessage DesktopGameNotificationsPlatform::MessageOf(
    const KeptReminder& reminder, const std::string& appName, const std::string& icon,
    const std::string& desktopEntry) {
    platform::NotificationMessage m;
    m.appName = appName;
    m.title = reminder.title;
    m.body = reminder.body;
    m.icon = icon;
    m.urgency = reminder.urgency;
    m.silent = reminder.silent;
    m.desktopEntry = desktopEntry;
    return m;
}

// A notification that already has an id keeps it and replaces the kept entry of that id, so
// scheduling it again moves the reminder instead of doubling it.
void DesktopGameNotificationsPlatform::ScheduleNotification(IGameNotification& notification) {
    if (!notification.Id()) notification.SetId(NextId());
    KeptReminder r;
    r.id = *notification.Id();
    r.title = notification.Title();
    r.body = notification.Body();
    r.channel = notification.Group().empty() ? defaultChannel_ : notification.Group();
    const auto channel = channels_.find(r.channel);
    const GameNotificationChannel* c = channel == channels_.end() ? nullptr : &channel->second;
    r.urgency = UrgencyOf(c);
    r.silent = c && (c->Style == NotificationStyle::None || c->Style == NotificationStyle::NoSound);
    // A missing delivery time reads as now, which makes the reminder due for the next Update.
    const platform::DateTime at = notification.DeliveryTime().value_or(Now());
    r.at = UnixSeconds(at);
    // Past or immediate reminders get no timer; their `unit` stays empty, which the cancelling
    // methods take as nothing to withdraw. For id 7 the unit is the prefix plus "7.timer", and the
    // command ends in "--show-reminder" "7".
    if (!options_.reminderCommand.empty() && at > Now()) {
        r.unit = options_.unitPrefix + std::to_string(r.id) + ".timer";
        platform::ScheduledRun run;
        run.unit = r.unit;
        run.at = at;
        run.argv = options_.reminderCommand;
        run.argv.push_back("--show-reminder");
        run.argv.push_back(std::to_string(r.id));
        run.description = options_.appName + " reminder " + std::to_string(r.id);
        options_.service->HandOver(std::move(run));
    }
    std::erase_if(kept_, [&](const KeptReminder& k) { return k.id == r.id; });
    kept_.push_back(std::move(r));
    Store();
    // The interface has no setter for this mark, so only the concrete record made by
    // CreateNotification can receive it.
    if (auto* own = dynamic_cast<GameNotification*>(&notification)) own->MarkScheduled();
}

void DesktopGameNotificationsPlatform::CancelNotification(int id) {
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [id](const KeptReminder& r) { return r.id == id; });
    if (found == kept_.end()) return;  // shown already, or never scheduled
    // Withdrawn before the erase, which destroys the entry that holds the timer's name.
    if (!found->unit.empty()) options_.service->Withdraw(found->unit);
    kept_.erase(found);
    Store();
}

// Concerns shown notifications only; a reminder still waiting in `kept_` stays scheduled.
void DesktopGameNotificationsPlatform::DismissNotification(int id) {
    options_.service->Close(id);
}

void DesktopGameNotificationsPlatform::CancelAllScheduledNotifications() {
    for (const KeptReminder& r : kept_)
        if (!r.unit.empty()) options_.service->Withdraw(r.unit);
    kept_.clear();
    Store();
}

void DesktopGameNotificationsPlatform::DismissAllDisplayedNotifications() {
    options_.service->CloseAll();
}

void DesktopGameNotificationsPlatform::Update() {
    const platform::DateTime clock = Now();
    if (clock < platform::UnixEpoch) return;  // no time yet
    const std::int64_t now = UnixSeconds(clock);
    // Must run before due entries are collected, or reminders missed between runs would be shown
    // now.
    if (!clockSeen_) {
        clockSeen_ = true;
        DropMissed(now);
    }
    std::vector<KeptReminder> due;
    // Due entries are copied out, and the shortened list stored, before anything is shown. A
    // NotificationReceived handler may schedule or cancel and so change `kept_`, which the loop
    // over `due` does not notice.
    std::erase_if(kept_, [&](const KeptReminder& r) {
        if (r.at > now) return false;
        due.push_back(r);
        return true;
    });
    if (due.empty()) return;
    Store();
    // Several reminders can come due in one frame; the oldest is shown first, and those of the
    // same second keep their list order.
    std::stable_sort(due.begin(), due.end(),
                     [](const KeptReminder& a, const KeptReminder& b) { return a.at < b.at; });
    for (const KeptReminder& r : due) {
        options_.service->Show(
            r.id, MessageOf(r, options_.appName, options_.icon, options_.desktopEntry));
        if (!foreground_) continue;
        // Rebuilt from the kept entry, so subtitle, data, icons and badge of the original
        // notification are absent, and the delivery time is in whole seconds.
        auto notification = std::make_shared<GameNotification>();
        notification->SetId(r.id);
        notification->SetTitle(r.title);
        notification->SetBody(r.body);
        notification->SetGroup(r.channel);
        notification->SetDeliveryTime(platform::UnixEpoch + std::chrono::seconds{r.at});
        NotificationReceived.Raise(notification);
    }
}

}  // namespace StandardModules::Notifications
