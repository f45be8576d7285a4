#pragma once
// The preference keys the framework itself uses, with their kinds and defaults,
// so every reader and writer of a key agrees on it. Read and write them through
// ZoltPrefs, except two that go straight to engine::PlayerPrefs and so stay out
// of the mirror and of any export made from it: UMPDebugModeDeviceIdentifiers
// (written that way) and FirebaseId (read and written that way).

#include <cstdint>
#include <string>
#include <string_view>

namespace FrameworkPrefKeys {

inline constexpr std::string_view OrganicUser = "ORGANIC_USER";  // bool
inline constexpr bool OrganicUserDefault = true;

inline constexpr std::string_view SfxVolume = "SfxVolume";  // float
inline constexpr float SfxVolumeDefault = 1.0f;
inline constexpr std::string_view MusicVolume = "MusicVolume";  // float
inline constexpr float MusicVolumeDefault = 1.0f;
inline constexpr std::string_view SoundVolume = "SoundVolume";  // float
inline constexpr float SoundVolumeDefault = 1.0f;

inline constexpr std::string_view AnrWarningThreshold = "AnrWarningThreshold";  // float

inline constexpr std::string_view VersionRan = "VersionRan";  // float
inline constexpr float VersionRanDefault = 0.0f;

inline constexpr std::string_view ConfigFetchedAndWaiting = "configFetchedAndWaiting";  // bool
inline constexpr bool ConfigFetchedAndWaitingDefault = false;

/// Kind int; see ExperimentLastValue for the key.
inline constexpr std::int32_t ExperimentLastValueDefault = -1;

inline constexpr std::string_view UMPDebugModeDeviceIdentifiers =
    "UMPDebugModeDeviceIdentifiers";  // string, through engine::PlayerPrefs

inline constexpr std::string_view DebugUMPGeography = "DebugUMPGeography";  // int
inline constexpr std::int32_t DebugUMPGeographyDefault = 0;

inline constexpr std::string_view FirebaseId = "firebaseId";  // string, through engine::PlayerPrefs
inline constexpr std::string_view FirebaseIdDefault = "";

/// "experiment-" + the name in upper case + "-lastValue".
std::string ExperimentLastValue(std::string_view experimentName);

}  // namespace FrameworkPrefKeys
