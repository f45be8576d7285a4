// The kept reminders are read back from the preference file, which anything
// may have changed: any bytes must give a list of valid entries with distinct
// ids that writes and reads back unchanged, never a crash.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "notifications/KeptReminders.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using StandardModules::Notifications::KeptReminders;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto kept = KeptReminders::Parse(text, problems);
    std::set<int> ids;
    for (const auto& r : kept) {
        Require(r.id > 0 && r.urgency <= 2);
        Require(ids.insert(r.id).second);
    }
    std::vector<std::string> again;
    const auto reread = KeptReminders::Parse(KeptReminders::Write(kept), again);
    Require(again.empty());
    Require(reread.size() == kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        Require(reread[i].id == kept[i].id && reread[i].at == kept[i].at &&
                reread[i].unit == kept[i].unit);
    return 0;
}
