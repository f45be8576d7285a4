#pragma once
// The framework's text databases: General holds the everyday texts, the
// others group texts of one kind so they can be shipped and refreshed apart.
// Each has the file-name prefix its bundle files carry ("strings-EN").

#include <array>
#include <string_view>

#include "engine/reflect/EnumNames.h"

namespace Localization {

enum class XMLDatabase {
    General = 0,
    PlayerInfoStatic = 1,
    Tutorial = 2,
    Data = 3,
    Quests = 4,
    Notes = 5,
    SpecialEvents = 6
};

inline constexpr std::size_t kXMLDatabaseCount = 7;

/// Prefix of each database's bundle files, in enumerator order.
inline constexpr std::array<std::string_view, kXMLDatabaseCount> XMLFileKey = {
    "strings", "PIS", "Tut", "Data", "Quests", "Notes", "SpecialEvents"};

}  // namespace Localization

ENGINE_ENUM_NAMES(Localization::XMLDatabase, {Localization::XMLDatabase::General, "General"},
                  {Localization::XMLDatabase::PlayerInfoStatic, "PlayerInfoStatic"},
                  {Localization::XMLDatabase::Tutorial, "Tutorial"},
                  {Localization::XMLDatabase::Data, "Data"},
                  {Localization::XMLDatabase::Quests, "Quests"},
                  {Localization::XMLDatabase::Notes, "Notes"},
                  {Localization::XMLDatabase::SpecialEvents, "SpecialEvents"});
