#pragma once
// One process-wide instance of a platform service that tests may replace:
// the system's implementation until another is installed, and again after
// null is installed. Readers get a shared pointer, so a swap never leaves
// one dangling.

#include <memory>
#include <mutex>

namespace platform {

template <class Interface, class SystemImpl>
class Replaceable {
public:
    static std::shared_ptr<const Interface> Get() {
        std::lock_guard lock(Mutex());
        return Slot();
    }
    static void Set(std::shared_ptr<const Interface> replacement) {
        std::lock_guard lock(Mutex());
        Slot() = replacement ? std::move(replacement) : std::make_shared<SystemImpl>();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::shared_ptr<const Interface>& Slot() {
        static std::shared_ptr<const Interface> instance = std::make_shared<SystemImpl>();
        return instance;
    }
};

}  // namespace platform
