/*
 * Numbers the bundle kinds from 0 to 13 without a gap and registers one printable name for each
 * through the engine's enum-name macro. A new kind has to be entered in three places that must
 * agree: the enum, the count and the name table.
 */
#pragma once
// The kinds of content bundle the framework knows; a bundle's name is the
// lower-cased name of its kind ("data", "localization").

#include <cstdint>
#include <string>

#include "engine/reflect/EnumNames.h"

namespace StandardModule {

enum class BundleType : std::int32_t {
    BattlePass = 0,
    PointEvent = 1,
    Fonts = 2,
    Emotes = 3,
    Avatars = 4,
    SpecialEvent = 5,
    Tutorial = 6,
    Data = 7,
    SaleBanners = 8,
    CassetteData = 9,
    Databases = 10,
    GameBoard = 11,
    Popups = 12,
    Localization = 13,
};

// One more than the last value, Localization at 13, so a loop from 0 up to this count visits every
// kind.
inline constexpr int kBundleTypeCount = 14;

}  // namespace StandardModule

// Used outside the namespace, hence the full qualification. With the lower-casing rule,
// CassetteData's bundle is called "cassettedata".
ENGINE_ENUM_NAMES(StandardModule::BundleType,
                  {StandardModule::BundleType::BattlePass, "BattlePass"},
                  {StandardModule::BundleType::PointEvent, "PointEvent"},
                  {StandardModule::BundleType::Fonts, "Fonts"},
                  {StandardModule::BundleType::Emotes, "Emotes"},
                  {StandardModule::BundleType::Avatars, "Avatars"},
                  {StandardModule::BundleType::SpecialEvent, "SpecialEvent"},
                  {StandardModule::BundleType::Tutorial, "Tutorial"},
                  {StandardModule::BundleType::Data, "Data"},
                  {StandardModule::BundleType::SaleBanners, "SaleBanners"},
                  {StandardModule::BundleType::CassetteData, "CassetteData"},
                  {StandardModule::BundleType::Databases, "Databases"},
                  {StandardModule::BundleType::GameBoard, "GameBoard"},
                  {StandardModule::BundleType::Popups, "Popups"},
                  {StandardModule::BundleType::Localization, "Localization"});
