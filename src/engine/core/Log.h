#pragma once
// The program's one logger. Messages go to spdlog's "tessivo" logger and to
// every registered listener (the crash reporter's breadcrumb log listens).
// Listeners are called on the thread that logs; they must be thread-safe.

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace Log {

using Listener = std::function<void(LogLevel, std::string_view message)>;

void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(LogLevel::Debug, m);
}
inline void Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
inline void Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
inline void Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

template <class... A>
void Debugf(fmt::format_string<A...> f, A&&... a) {
    Debug(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Infof(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
}

/// Messages below this level are dropped, for the console and for listeners.
void SetLevel(LogLevel level);
LogLevel GetLevel();
/// Parses "debug", "info", "warning"/"warn", "error", "off"; false when unknown.
bool ParseLevel(std::string_view text, LogLevel& out);

/// Returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);

}  // namespace Log
}  // namespace engine
