/*
 * Shows desktop notifications and schedules later program runs by making D-Bus calls on one
 * background thread. Show, Close, HandOver and the like queue a job and return without a result;
 * the thread opens the user bus and runs the jobs in the order they were posted, with the queue
 * unlocked. Jobs alone touch the table from a caller's id to the server's id, so it needs no lock,
 * and a Close posted after a Show finds what that Show stored. Destruction runs the remaining
 * queue before the thread ends.
 */
#include "platform/DbusNotificationService.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <string>

#include "engine/core/Log.h"

namespace platform {
namespace {

// Doubles as bus name and interface name in the calls below; the systemd manager has a separate
// interface name.
constexpr const char* kNotifyName = "org.freedesktop.Notifications";
constexpr const char* kNotifyPath = "/org/freedesktop/Notifications";
constexpr const char* kSystemdName = "org.freedesktop.systemd1";
constexpr const char* kSystemdPath = "/org/freedesktop/systemd1";
constexpr const char* kSystemdManager = "org.freedesktop.systemd1.Manager";
// Two seconds in microseconds. It bounds how long one unanswered call can hold up the queue, and
// with it Drain and the destructor.
constexpr std::uint64_t kCallTimeoutUs = 2'000'000;

/// A bus reply or error that frees itself.
struct Call {
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
    sd_bus_message* reply = nullptr;
    // Both functions accept an unset error and a null reply, so this also holds when building the
    // message failed and no call was made. A copy would release the reply twice, so keep it a
    // local.
    ~Call() {
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
    }
};

// Holds the reference to an outgoing message, which is released even when an append fails midway.
struct Message {
    sd_bus_message* m = nullptr;
    ~Message() { sd_bus_message_unref(m); }
};

/// "YYYY-MM-DD HH:MM:SS UTC", the calendar form the user manager reads.
std::string CalendarOf(DateTime at) {
    // Floor, unlike a truncating cast, keeps the time of day non-negative for dates before 1970.
    // For example, 90061.9 s after the epoch becomes 90061 s, which is day 1 plus 3661 s:
    // "1970-01-02 01:01:01 UTC".
    const auto seconds = std::chrono::floor<std::chrono::seconds>(at);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{seconds - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d UTC", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return text;
}

// Writes one {sv} entry of the hints dictionary. The pointer must fit the type: a byte for 'y', an
// int for 'b', the characters themselves for 's'. The first negative result skips the remaining
// steps and is returned.
int AppendHint(sd_bus_message* m, const char* key, char type, const void* value) {
    const char contents[2] = {type, 0};
    int r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", key);
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', contents);
    if (r >= 0) r = sd_bus_message_append_basic(m, type, value);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// Fills the arguments in the order the Notify signature "susssasa{sv}i" demands. The 0 after the
// application name means that no earlier notification is replaced.
int AppendNotify(sd_bus_message* m, const NotificationMessage& message) {
    int r = sd_bus_message_append(m, "susss", message.appName.c_str(), 0u, message.icon.c_str(),
                                  message.title.c_str(), message.body.c_str());
    // An empty array: the notification offers no actions.
    if (r >= 0) r = sd_bus_message_append(m, "as", 0);
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0) r = AppendHint(m, "urgency", 'y', &message.urgency);
    if (r >= 0 && !message.desktopEntry.empty())
        r = AppendHint(m, "desktop-entry", 's', message.desktopEntry.c_str());
    // sd-bus reads a 'b' value through an int pointer, so the bool is widened first; passing its
    // own address would read past it.
    const int silent = message.silent ? 1 : 0;
    if (r >= 0 && message.silent) r = AppendHint(m, "suppress-sound", 'b', &silent);
    if (r >= 0) r = sd_bus_message_close_container(m);
    // An expiry of -1 leaves the display time to the notification server.
    if (r >= 0) r = sd_bus_message_append(m, "i", -1);
    return r;
}

/// The timer's and its service's properties: when, once, and what runs.
int AppendTransientUnit(sd_bus_message* m, const ScheduledRun& run, const std::string& service) {
    // The body has the signature "ssa(sv)a(sa(sv))": unit name, job mode, the timer's properties,
    // then the auxiliary units. Containers must be closed in the reverse order of opening.
    int r = sd_bus_message_append(m, "ss", run.unit.c_str(), "replace");
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sv)");
    if (r >= 0) r = sd_bus_message_append(m, "(sv)", "Description", "s", run.description.c_str());
    if (r >= 0)
        r = sd_bus_message_append(m, "(sv)", "TimersCalendar", "a(ss)", 1, "OnCalendar",
                                  CalendarOf(run.at).c_str());
    // Lets systemd unload the timer once it has elapsed, so that a finished one does not keep its
    // unit name taken.
    if (r >= 0) r = sd_bus_message_append(m, "(sv)", "RemainAfterElapse", "b", 0);
    if (r >= 0) r = sd_bus_message_close_container(m);
    // The service the timer starts: the program itself, its arguments as they are. The
    // "no-env-expand" flag keeps the manager from reading "$" in them as a variable.
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sa(sv))");
    if (r >= 0) r = sd_bus_message_open_container(m, 'r', "sa(sv)");
    if (r >= 0) r = sd_bus_message_append(m, "s", service.c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sv)");
    if (r >= 0) r = sd_bus_message_append(m, "(sv)", "Description", "s", run.description.c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'r', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", "ExecStartEx");
    // One command as (path, argument list, flags). The program appears twice, as the path and
    // again as argument 0, which is why the loop below starts at the first element.
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "a(sasas)");
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sasas)");
    if (r >= 0) r = sd_bus_message_open_container(m, 'r', "sasas");
    if (r >= 0) r = sd_bus_message_append(m, "s", run.argv.empty() ? "" : run.argv[0].c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "s");
    for (const std::string& arg : run.argv)
        if (r >= 0) r = sd_bus_message_append(m, "s", arg.c_str());
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_append(m, "as", 1, "no-env-expand");
    // Closes six levels from the inside out: the command struct, the command array, the variant,
    // the property struct, the property array and the service struct.
    for (int i = 0; i < 6 && r >= 0; ++i) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);  // the auxiliary units
    return r;
}

// Gives the service the timer's base name, since a timer starts the service of the same name by
// default. "a.timer" gives "a.service" and "a" gives "a.service" too; a bare ".timer" has no base
// name and becomes ".timer.service".
std::string ServiceOf(const std::string& timer) {
    const std::string suffix = ".timer";
    const bool isTimer = timer.size() > suffix.size() &&
                         timer.compare(timer.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (isTimer ? timer.substr(0, timer.size() - suffix.size()) : timer) + ".service";
}

}  // namespace

DbusNotificationService::DbusNotificationService() {
    // Started in the body, when the mutex, the queue and the flags that Run uses have been
    // constructed.
    worker_ = std::thread([this] { Run(); });
}

DbusNotificationService::~DbusNotificationService() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot check its condition, miss the change and
        // then sleep through the notification.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void DbusNotificationService::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void DbusNotificationService::Drain() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job leaves the queue before it runs, and busy_ covers
    // that gap. A job must not call Drain, as it would wait for itself.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

// The connection is opened, used and closed on this thread, because an sd-bus connection must not
// be used by several threads at once.
void DbusNotificationService::Run() {
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_user(&bus);
    if (opened < 0) {
        engine::Log::Info("[Notifications] no session D-Bus (" + std::to_string(opened) +
                          "); reminders are kept but not shown on this desktop");
        bus = nullptr;
    } else {
        sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // With the wait over, an empty queue implies stopping_. Jobs still queued at shutdown
        // therefore run first.
        if (jobs_.empty()) break;  // stopping, and everything asked was done
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // A job may block until the call timeout, so the lock is released to let Post go on adding
        // work meanwhile.
        lock.unlock();
        // Without a bus the job is dropped but still counts as done, so Drain and the destructor
        // do not hang.
        if (bus) job(bus);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    lock.unlock();
    if (bus) sd_bus_flush_close_unref(bus);
}

void DbusNotificationService::NoteFailure(bool scheduler, const char* what, int r) {
    // One flag per service keeps a failing scheduler from hiding the first notification failure.
    // The flags need no lock because NoteFailure is called from jobs.
    bool& told = scheduler ? toldScheduler_ : toldNotifications_;
    if (told) return;
    told = true;
    engine::Log::Info(std::string("[Notifications] ") + what + " (" + std::to_string(r) + ")" +
                      (scheduler ? "; reminders appear only while the game runs"
                                 : "; nothing is shown on this desktop"));
}

// Opens and closes a connection of its own, leaving the worker's untouched.
bool DbusNotificationService::SessionBusAvailable() {
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_user(&bus);
    if (opened < 0) return false;
    sd_bus_flush_close_unref(bus);
    return true;
}

std::uint32_t DbusNotificationService::Notify(sd_bus* bus, const NotificationMessage& message) {
    Message m;
    int r =
        sd_bus_message_new_method_call(bus, &m.m, kNotifyName, kNotifyPath, kNotifyName, "Notify");
    if (r >= 0) r = AppendNotify(m.m, message);
    Call call;
    if (r >= 0) r = sd_bus_call(bus, m.m, 0, &call.error, &call.reply);
    std::uint32_t serverId = 0;
    if (r >= 0) r = sd_bus_message_read(call.reply, "u", &serverId);
    // The notification specification excludes 0 as a server id, so 0 can stand for failure.
    return r >= 0 ? serverId : 0;
}

void DbusNotificationService::Show(int id, NotificationMessage message) {
    // The job takes the message by move because it runs after the caller has returned. Capturing
    // this is sound as the destructor joins the worker.
    Post([this, id, message = std::move(message)](sd_bus* bus) {
        const std::uint32_t serverId = Notify(bus, message);
        if (serverId == 0) {
            NoteFailure(false, "the desktop's notification service did not answer", 0);
            return;
        }
        shown_[id] = serverId;
    });
}

void DbusNotificationService::Close(int id) {
    Post([this, id](sd_bus* bus) {
        const auto found = shown_.find(id);
        if (found == shown_.end()) return;
        Call call;
        sd_bus_call_method(bus, kNotifyName, kNotifyPath, kNotifyName, "CloseNotification",
                           &call.error, &call.reply, "u", found->second);
        // Forgotten whatever the call returned; the player may already have dismissed the
        // notification.
        shown_.erase(found);
    });
}

void DbusNotificationService::CloseAll() {
    Post([this](sd_bus* bus) {
        for (const auto& [id, serverId] : shown_) {
            // A fresh Call per round, so that each reply is freed and each call starts with an
            // unset error.
            Call call;
            sd_bus_call_method(bus, kNotifyName, kNotifyPath, kNotifyName, "CloseNotification",
                               &call.error, &call.reply, "u", serverId);
        }
        shown_.clear();
    });
}

// The timer belongs to the user manager, not to this connection, so it stays after the program
// exits.
void DbusNotificationService::HandOver(ScheduledRun run) {
    Post([this, run = std::move(run)](sd_bus* bus) {
        Message m;
        int r = sd_bus_message_new_method_call(bus, &m.m, kSystemdName, kSystemdPath,
                                               kSystemdManager, "StartTransientUnit");
        if (r >= 0) r = AppendTransientUnit(m.m, run, ServiceOf(run.unit));
        Call call;
        if (r >= 0) r = sd_bus_call(bus, m.m, 0, &call.error, &call.reply);
        if (r < 0)
            NoteFailure(true, "no per-user scheduler (systemd user manager) took the reminder", r);
    });
}

// Takes the same timer name that HandOver was given in run.unit.
void DbusNotificationService::Withdraw(std::string unit) {
    Post([unit = std::move(unit)](sd_bus* bus) {
        Call call;
        // A unit that already ran or never was is not an error worth a line.
        sd_bus_call_method(bus, kSystemdName, kSystemdPath, kSystemdManager, "StopUnit",
                           &call.error, &call.reply, "ss", unit.c_str(), "replace");
    });
}

}  // namespace platform
