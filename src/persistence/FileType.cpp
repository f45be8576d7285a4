/*
 * Looks up a kind's name and standard file name in one table indexed by the enumerator's value,
 * falling back to the number or to none outside it.
 */
#include "persistence/FileType.h"

#include <array>
#include <string>

namespace StandardModule::Utils::Constants {
namespace {

struct Kind {
    std::string_view name, fileName;
};

// Rows follow the order of FileType: index 8 must be LimitedSales. A row left out at the end would
// still compile, as empty texts.
constexpr std::array<Kind, FileTypeCount> kKinds{{
    {"Save", "gde.save"},
    {"Inventory", "players.json"},
    {"Chests", "user_chests.json"},
    {"Deals", "user_deals.json"},
    {"History", "user_match_history.json"},
    {"Quests", "user_quests.json"},
    {"Sales", "user_sales.json"},
    {"EmoteDeals", "user_emotedeals.json"},
    {"LimitedSales", "user_sales.json"},
    {"Dummy", "testdata"},
    {"Minigolf", "minigolf.save"},
    {"ZoltAnalytics", "zolt_analytics.save"},
}};

const Kind* Find(FileType fileType) {
    const auto index = static_cast<std::int32_t>(fileType);
    // A FileType can be cast from an integer, so -1 and 12 both end here.
    if (index < 0 || index >= FileTypeCount) return nullptr;
    return &kKinds[static_cast<std::size_t>(index)];
}

}  // namespace

std::string FileTypeName(FileType fileType) {
    if (const Kind* kind = Find(fileType)) return std::string(kind->name);
    return std::to_string(static_cast<std::int32_t>(fileType));
}

std::optional<std::string_view> FileTypeFileName(FileType fileType) {
    if (const Kind* kind = Find(fileType)) return kind->fileName;
    return std::nullopt;
}

}  // namespace StandardModule::Utils::Constants
