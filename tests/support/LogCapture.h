/*
 * Keeps a timestamp-free list of level and message pairs, fed by a listener that lives exactly as
 * long as the object, so a test can act first and query the log afterwards. One mutex guards the
 * list in the callback and in the queries.
 */
#pragma once
// Records every log line while alive, for tests that check messages.

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        // The callback holds this object's address, so copying is disabled: a copy would share the
        // id and remove the same listener a second time.
        id_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view m) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(level, std::string(m));
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<engine::LogLevel, std::string>> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    /// Lines containing `part`.
    int Count(std::string_view part) const {
        // A line counts once however often it holds the text.
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [l, m] : lines_) n += m.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Takes no lock itself, because Count locks and std::mutex is not recursive.
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    bool Contains(engine::LogLevel level, std::string_view part) const {
        std::lock_guard lock(mutex_);
        for (auto& [l, m] : lines_) {
            if (l == level && m.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
    int id_ = 0;
};

}  // namespace testsupport
