#include "profile/HapticFeedbackGenerator.h"

namespace {
std::vector<FeedbackType>& Log() {
    static std::vector<FeedbackType> log;
    return log;
}
}  // namespace

void HapticFeedbackGenerator::Haptic(FeedbackType kind, bool) {
    auto& log = Log();
    if (log.size() > 4096) log.erase(log.begin(), log.begin() + 2048);  // bounded in long sessions
    log.push_back(kind);
}

const std::vector<FeedbackType>& HapticFeedbackGenerator::Requested() {
    return Log();
}

void HapticFeedbackGenerator::ClearRequested() {
    Log().clear();
}
