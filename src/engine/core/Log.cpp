/*
 * Filters messages by level, writes them to a spdlog logger on stderr and hands them to the
 * registered listeners. The level, the listener list and the lazily made logger sit in one state
 * object guarded by one mutex, which Write releases before it calls the listeners.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::Log {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    LogLevel level = LogLevel::Info;
    std::shared_ptr<spdlog::logger> logger;
};

State& GetState() {
    static State state;
    return state;
}

// Call with the state's mutex held, as the first call creates the logger. The registry is asked
// first because spdlog throws when a name is registered twice.
spdlog::logger& Logger(State& s) {
    if (!s.logger) {
        s.logger = spdlog::get("tessivo");
        if (!s.logger) s.logger = spdlog::stderr_color_mt("tessivo");
        s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Lets everything through, so that the state's own level is the only filter; spdlog's
        // default would drop debug messages.
        s.logger->set_level(spdlog::level::trace);
    }
    return *s.logger;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Write(LogLevel level, std::string_view message) {
    State& s = GetState();
    // Because this is a copy, a listener removed by another thread during a Write may still
    // receive that message.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Off needs its own test, since it is the highest level and would pass the comparison.
        if (level < s.level || level == LogLevel::Off) return;
        // The message goes in as an argument, so braces in it are not read as format fields.
        Logger(s).log(ToSpd(level), "{}", message);
        listeners.reserve(s.listeners.size());
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    // Outside the lock so a listener may log or unregister itself.
    for (auto& l : listeners) l(level, message);
}

void SetLevel(LogLevel level) {
    std::lock_guard lock(GetState().mutex);
    GetState().level = level;
}

LogLevel GetLevel() {
    std::lock_guard lock(GetState().mutex);
    return GetState().level;
}

// Names match exactly, case included, and `out` keeps its value when none does.
bool ParseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"debug", LogLevel::Debug},     {"trace", LogLevel::Debug},  {"info", LogLevel::Info},
        {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning}, {"error", LogLevel::Error},
        {"off", LogLevel::Off}};
    for (auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

int AddListener(Listener listener) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace engine::Log
