#pragma once
// NotificationService over the session D-Bus with sd-bus:
// org.freedesktop.Notifications for what is shown, and the systemd user
// manager (org.freedesktop.systemd1) for reminders due while the game is
// closed, as transient timer units that run the program's reminder-only mode.
// A thread of its own makes the calls in order; the destructor lets it finish
// what was asked. Without a bus, or without either service, the calls do
// nothing and that is logged once per service.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/NotificationService.h"

struct sd_bus;

namespace platform {

class DbusNotificationService final : public NotificationService {
public:
    DbusNotificationService();
    ~DbusNotificationService() override;
    DbusNotificationService(const DbusNotificationService&) = delete;
    DbusNotificationService& operator=(const DbusNotificationService&) = delete;

    void Show(int id, NotificationMessage message) override;
    void Close(int id) override;
    void CloseAll() override;
    void HandOver(ScheduledRun run) override;
    void Withdraw(std::string unit) override;

    /// Blocks until every call asked so far was made (the reminder-only run, tests).
    void Drain();

    /// Whether a session bus takes connections now (asked once, at once).
    static bool SessionBusAvailable();
    /// One Notify call on `bus`; the service's id, or 0 when it refused.
    static std::uint32_t Notify(sd_bus* bus, const NotificationMessage& message);

private:
    using Job = std::function<void(sd_bus*)>;
    void Post(Job job);
    void Run();
    void NoteFailure(bool scheduler, const char* what, int r);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    // The worker's own state.
    std::map<int, std::uint32_t> shown_;
    bool toldNotifications_ = false, toldScheduler_ = false;
    std::thread worker_;
};

}  // namespace platform
