#include "services/HttpRemoteConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "engine/core/Log.h"
#include "persistence/AtomicFile.h"
#include "platform/DeviceClock.h"
#include "platform/HttpClient.h"
#include "services/RemoteConfigDocument.h"

namespace StandardModules::DeviceInfo {
namespace {

using Json = nlohmann::json;
using StandardModules::Utils::AtomicFile;
const std::string Prefix = "[RemoteConfig] ";

std::int64_t NowMs() {
    const auto since = platform::DeviceClock::Current()->UtcNow() - platform::UnixEpoch;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    try {
        return Json::parse(AtomicFile::ReadAll(path.string()));
    } catch (const std::exception& e) {
        engine::Log::Warning(Prefix + path.string() +
                             " is unreadable and was ignored: " + e.what());
        return std::nullopt;
    }
}

std::map<std::string, std::string> ValuesOf(const Json& json) {
    std::map<std::string, std::string> values;
    const auto it = json.find("values");
    if (it == json.end() || !it->is_object()) return values;
    for (const auto& [key, value] : it->items())
        if (value.is_string()) values[key] = value.get<std::string>();
    return values;
}

void Write(const std::filesystem::path& path, const Json& json) {
    try {
        std::filesystem::create_directories(path.parent_path());
        AtomicFile::Replace(path.string(), json.dump(1));
    } catch (const std::exception& e) {
        engine::Log::Error(Prefix + "could not store " + path.string() + ": " + e.what());
    }
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(Options options) : options_(std::move(options)) {
    LoadStored();
}

void HttpRemoteConfig::LoadStored() {
    if (const auto active = ReadJsonFile(File("active.json"))) active_ = ValuesOf(*active);
    if (const auto fetched = ReadJsonFile(File("fetched.json")); fetched && fetched->is_object()) {
        Fetched f;
        f.values = ValuesOf(*fetched);
        f.etag = fetched->value("etag", "");
        f.fetchTime = fetched->value("fetchTime", std::int64_t{0});
        info_.fetchTime = f.fetchTime;
        fetched_ = std::move(f);
    }
    if (const auto state = ReadJsonFile(File("state.json")); state && state->is_object()) {
        failures_ = std::max(0, state->value("failures", 0));
        info_.throttledEndTime = state->value("throttledEndTime", std::int64_t{0});
    }
}

std::shared_ptr<engine::Task<void>> HttpRemoteConfig::SetDefaultsAsync(
    std::map<std::string, platform::DefaultValue> defaults) {
    {
        std::lock_guard lock(mutex_);
        defaults_.clear();
        for (const auto& [key, value] : defaults)
            defaults_[key] = platform::ConfigValue::TextOf(value);
    }
    auto task = std::make_shared<engine::Task<void>>();
    task->SetResult();
    return task;
}

std::shared_ptr<engine::Task<void>> HttpRemoteConfig::FetchAsync(
    std::chrono::seconds cacheExpiration) {
    auto task = std::make_shared<engine::Task<void>>();
    const std::int64_t now = NowMs();
    {
        std::lock_guard lock(mutex_);
        if (now < info_.throttledEndTime) {
            info_.lastFetchStatus = platform::LastFetchStatus::Failure;
            info_.lastFetchFailureReason = platform::FetchFailureReason::Throttled;
            task->SetResult();
            return task;
        }
        const auto age = std::chrono::milliseconds{now - info_.fetchTime};
        if (fetched_ && cacheExpiration.count() > 0 && age < cacheExpiration) {
            info_.lastFetchStatus = platform::LastFetchStatus::Success;
            task->SetResult();
            return task;
        }
        info_.lastFetchStatus = platform::LastFetchStatus::Pending;
    }
    std::thread([self = shared_from_this(), task, now] {
        try {
            self->FetchNow(now);
            task->SetResult();
        } catch (...) {
            task->SetException(std::current_exception());
        }
    }).detach();
    return task;
}

void HttpRemoteConfig::FetchNow(std::int64_t startedMs) {
    platform::HttpRequest request;
    request.url = options_.url;
    request.timeoutMs = options_.timeoutMs;
    request.userAgent = options_.userAgent;
    request.bodyLimit = 1024 * 1024;
    {
        std::lock_guard lock(mutex_);
        if (fetched_ && !fetched_->etag.empty())
            request.headers.push_back("If-None-Match: " + fetched_->etag);
    }
    const platform::HttpResponse response = platform::HttpClient::Send(request);
    std::string problem;
    std::optional<RemoteConfigDocument::Values> values;
    if (!response.ok) {
        problem = response.error;
    } else if (response.status == 200) {
        values = RemoteConfigDocument::Parse(response.body, problem);
    }
    std::lock_guard lock(mutex_);
    if (response.ok && response.status != 200 && (response.status != 304 || !fetched_))
        problem = "the server answered " + std::to_string(response.status);
    if (!problem.empty()) {
        engine::Log::Warning(Prefix + "fetch from " + request.url + " failed: " + problem);
        RecordFailure(startedMs);
        return;
    }
    if (values) {
        fetched_ = Fetched{std::move(*values), response.Header("ETag").value_or(""), startedMs};
        engine::Log::Info(Prefix + "fetched " + std::to_string(fetched_->values.size()) +
                          " values from " + request.url);
    } else {
        fetched_->fetchTime = startedMs;
        engine::Log::Info(Prefix + request.url + " is unchanged (304)");
    }
    SaveFetched();
    failures_ = 0;
    info_.throttledEndTime = 0;
    info_.fetchTime = startedMs;
    info_.lastFetchStatus = platform::LastFetchStatus::Success;
    info_.lastFetchFailureReason = platform::FetchFailureReason::Invalid;
    SaveState();
}

void HttpRemoteConfig::RecordFailure(std::int64_t nowMs) {
    ++failures_;
    info_.lastFetchStatus = platform::LastFetchStatus::Failure;
    info_.lastFetchFailureReason = platform::FetchFailureReason::Error;
    const int beyond = failures_ - options_.throttleAfterFailures;
    if (options_.throttleAfterFailures > 0 && beyond >= 0) {
        const long long seconds = std::min<long long>(
            kMaxThrottleSeconds, static_cast<long long>(options_.throttleSeconds)
                                     << std::min(beyond, 20));
        info_.throttledEndTime = nowMs + seconds * 1000;
    }
    SaveState();
}

std::shared_ptr<engine::Task<bool>> HttpRemoteConfig::ActivateAsync() {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        if (fetched_ && fetched_->values != active_) {
            active_ = fetched_->values;
            SaveActive();
            changed = true;
        }
    }
    auto task = std::make_shared<engine::Task<bool>>();
    task->SetResult(changed);
    return task;
}

platform::ConfigInfo HttpRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

platform::ConfigValue HttpRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const auto it = active_.find(key); it != active_.end())
        return {it->second, platform::ValueSource::RemoteValue};
    if (const auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, platform::ValueSource::DefaultValue};
    return {};
}

void HttpRemoteConfig::SaveState() const {
    Write(File("state.json"),
          Json{{"failures", failures_}, {"throttledEndTime", info_.throttledEndTime}});
}

void HttpRemoteConfig::SaveFetched() const {
    Json values = Json::object();
    for (const auto& [key, value] : fetched_->values) values[key] = value;
    Write(File("fetched.json"),
          Json{{"etag", fetched_->etag}, {"fetchTime", fetched_->fetchTime}, {"values", values}});
}

void HttpRemoteConfig::SaveActive() const {
    Json values = Json::object();
    for (const auto& [key, value] : active_) values[key] = value;
    Write(File("active.json"), Json{{"values", values}});
}

}  // namespace StandardModules::DeviceInfo
