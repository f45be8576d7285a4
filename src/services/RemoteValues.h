#pragma once
// The remotely configured values the device services read. Until remote
// configuration is wired in, the registered defaults answer; a provider that
// knows fetched values replaces them through SetCurrent.

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace StandardModules::DeviceInfo {

class RemoteValues {
public:
    virtual ~RemoteValues() = default;
    virtual bool GetBool(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;

    /// Main thread only.
    static std::shared_ptr<const RemoteValues> Current();
    /// Null puts the defaults back.
    static void SetCurrent(std::shared_ptr<const RemoteValues> values);
};

/// The registered defaults; a key that is not registered reads as false / 0.
class DefaultRemoteValues : public RemoteValues {
public:
    using Value = std::variant<bool, double>;
    DefaultRemoteValues();
    bool GetBool(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;
    /// Sets one value (defaults of another build, or values a test needs).
    void Set(const std::string& key, Value value) { values_[key] = value; }

private:
    std::map<std::string, Value> values_;
};

}  // namespace StandardModules::DeviceInfo
