#pragma once
// The desktop remote-configuration service: one JSON document of key -> value
// fetched over HTTP(S) from the address of the network settings. An unchanged
// document costs a 304: the last one's ETag goes out as If-None-Match. What a
// fetch brought is stored in the data folder ("fetched.json"), what was
// activated in "active.json", both replaced atomically, so an activation
// survives to the next start and a crash never leaves half a document. After
// several failed fetches in a row, fetches are refused for a while
// (throttled), longer with each further failure; that state survives restarts
// too ("state.json"). The fetch runs on a worker thread; the rest is called on
// the main thread.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/RemoteConfigService.h"

namespace StandardModules::DeviceInfo {

class HttpRemoteConfig final : public platform::RemoteConfigService,
                               public std::enable_shared_from_this<HttpRemoteConfig> {
public:
    struct Options {
        std::string url;
        long timeoutMs = 10000;
        int throttleAfterFailures = 3;
        int throttleSeconds = 60;
        std::string userAgent;
        std::filesystem::path folder;  ///< where the documents are kept
    };

    /// Reads what earlier runs stored; broken files are logged and ignored.
    explicit HttpRemoteConfig(Options options);

    std::shared_ptr<engine::Task<void>> SetDefaultsAsync(
        std::map<std::string, platform::DefaultValue> defaults) override;
    std::shared_ptr<engine::Task<void>> FetchAsync(std::chrono::seconds cacheExpiration) override;
    std::shared_ptr<engine::Task<bool>> ActivateAsync() override;
    platform::ConfigInfo Info() const override;
    platform::ConfigValue GetValue(const std::string& key) const override;

    /// The longest throttle, whatever the number of failures.
    static constexpr int kMaxThrottleSeconds = 3600;

private:
    struct Fetched {
        std::map<std::string, std::string> values;
        std::string etag;
        std::int64_t fetchTime = 0;
    };
    void LoadStored();
    void FetchNow(std::int64_t startedMs);
    void RecordFailure(std::int64_t nowMs);
    void SaveState() const;
    void SaveFetched() const;
    void SaveActive() const;
    std::filesystem::path File(const char* name) const { return options_.folder / name; }

    Options options_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<Fetched> fetched_;
    platform::ConfigInfo info_;
    int failures_ = 0;
};

}  // namespace StandardModules::DeviceInfo
