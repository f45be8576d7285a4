#pragma once
// One achievement of the game: its names on the two stores, and its progress as a count
// reached (read when asked) against the count that completes it.

#include <functional>
#include <string>

namespace StandardModules::Social_Platform_Plugin::Scripts {

class ZoltAchievement {
public:
    std::string CanonicalName;
    std::string iOSid;
    /// The game service's id of the achievement.
    std::string androidId;
    std::function<int()> getNumerator;
    int denominator = 0;

    ZoltAchievement() = default;
    ZoltAchievement(std::string canonicalName, std::string iosId, std::string id,
                    std::function<int()> numerator, int denominatorValue)
        : CanonicalName(std::move(canonicalName)),
          iOSid(std::move(iosId)),
          androidId(std::move(id)),
          getNumerator(std::move(numerator)),
          denominator(denominatorValue) {}

    const std::string& TrackingName() const { return iOSid; }
    const std::string& ID() const { return androidId; }

    /// The count reached now (0 without a counter).
    int Numerator() const { return getNumerator ? getNumerator() : 0; }
    /// Whole percent reached, rounded down; may pass 100 when the count goes beyond.
    int GetProgress() const;
    std::string ToString() const;

    /// The tags of its name and its description in the language files.
    std::string NameTag() const { return "txtAchievement_" + androidId; }
    std::string DescriptionTag() const { return "txtAchievementDesc_" + androidId; }
};

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
