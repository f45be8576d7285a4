#pragma once
// The kinds of encrypted save file. A kind fixes the standard file name and the
// key, and is the unit of write protection. Values are stored by callers, so
// they never change.

#include <cstdint>
#include <optional>
#include <string_view>

namespace StandardModule::Utils::Constants {

enum class FileType : std::int32_t {
    Save = 0,
    Inventory = 1,
    Chests = 2,
    Deals = 3,
    History = 4,
    Quests = 5,
    Sales = 6,
    EmoteDeals = 7,
    LimitedSales = 8,
    Dummy = 9,
    Minigolf = 10,
    ZoltAnalytics = 11,
};

inline constexpr int FileTypeCount = 12;

/// The enumerator's name ("Save", "LimitedSales"); the number as text for a value
/// outside the enumeration.
std::string FileTypeName(FileType fileType);
/// The standard file name, or none for a value outside the enumeration.
/// `Sales` and `LimitedSales` share one name.
std::optional<std::string_view> FileTypeFileName(FileType fileType);

}  // namespace StandardModule::Utils::Constants

namespace StandardModules::Utils {
/// The file routines live under StandardModules and name kinds as Constants::FileType.
namespace Constants = ::StandardModule::Utils::Constants;
}  // namespace StandardModules::Utils
