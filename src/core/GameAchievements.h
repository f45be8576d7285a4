#pragma once
// This game's achievements: what each counts and the count that completes it, with the icon
// its row shows. Their names and descriptions are language-file tags named after their ids
// (ZoltAchievement::NameTag, DescriptionTag).

#include <string>
#include <vector>

#include "achievements/ZoltAchievement.h"

class GameAchievements {
public:
    struct Entry {
        const char* id;
        /// The English name, the canonical one in analytics and logs.
        const char* name;
        const char* icon;
        int denominator;
        int (*numerator)();
    };

    static const std::vector<Entry>& Table();
    /// The achievements for the application manager, in the table's order.
    static std::vector<StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement> Create();
    static const Entry* Find(const std::string& id);
};
