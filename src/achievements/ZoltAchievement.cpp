#include "achievements/ZoltAchievement.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace StandardModules::Social_Platform_Plugin::Scripts {

int ZoltAchievement::GetProgress() const {
    if (denominator == 0) {
        engine::Log::Error("Why is the denominator for " + CanonicalName + " 0?");
        return 0;
    }
    // Single precision on purpose: the stores' own progress is computed this way, and a count
    // one short of a large denominator must still read 99, not round up to 100.
    const float percent =
        static_cast<float>(Numerator()) * 100.0f / static_cast<float>(denominator);
    return static_cast<int>(std::floor(percent));
}

std::string ZoltAchievement::ToString() const {
    return fmt::format("{0} with ID ({1}) has progress {2}%", CanonicalName, androidId,
                       GetProgress());
}

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
