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

namespace platform {

/// One process-wide instance of a service that the application installs (none until
/// then, and again after null is installed), read and replaced under a lock.
template <class Interface>
class InstalledService {
public:
    static std::shared_ptr<Interface> Get() {
        std::lock_guard lock(Mutex());
        return Slot();
    }
    static void Set(std::shared_ptr<Interface> service) {
        std::lock_guard lock(Mutex());
        Slot() = std::move(service);
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::shared_ptr<Interface>& Slot() {
        static std::shared_ptr<Interface> instance;
        return instance;
    }
};

}  // namespace platform
