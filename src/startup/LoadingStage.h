/*
 * Defines the start-up stages and the remote configuration states as 32-bit enums, and gives both
 * a table of names. ToString reads the stage table, so a stage can be written out as text. The
 * enums, the stage count and the name tables are kept by hand and have to change together.
 */
#pragma once
// The fifteen stages of the start-up, entered in the order 0-7, 9, 10, 8, 14,
// 11, 12, 13 (not numeric order), each at most once, and the states of the
// remote configuration.

#include <cstdint>
#include <string>

#include "engine/reflect/EnumNames.h"

namespace StandardModule {

// The numbers identify stages and don't rank them: AuthCheck is 8 but comes after KochavaInit,
// which is 10. Comparing two values with < therefore doesn't tell which stage comes first.
enum class LoadingStage : std::int32_t {
    GameManagerInit = 0,
    FirebaseDeps = 1,
    RemoteConfig = 2,
    ConnectionCheck = 3,
    TrackingPrompt = 4,
    Ump = 5,
    VersionCheck = 6,
    AssetBundleInit = 7,
    AuthCheck = 8,
    LoadMainScene = 9,
    KochavaInit = 10,
    EnterMainScene = 11,
    PostEnterMainScene = 12,
    AdManagerInit = 13,
    SignInPrompt = 14,
};

// The values run from 0 to 14 without gaps, so the count is the highest value plus one. A stage
// added as 15 makes this 16.
inline constexpr int kLoadingStageCount = 15;

// The order isn't one of progress: Failed (1) is below Pending (2), so test for a named state, not
// a range.
enum class RemoteConfigStatus : std::int32_t { NotInit = 0, Failed = 1, Pending = 2, Success = 3 };

}  // namespace StandardModule

// Used at global scope, so the names are fully qualified. A new stage needs its own pair here.
ENGINE_ENUM_NAMES(StandardModule::LoadingStage,
                  {StandardModule::LoadingStage::GameManagerInit, "GameManagerInit"},
                  {StandardModule::LoadingStage::FirebaseDeps, "FirebaseDeps"},
                  {StandardModule::LoadingStage::RemoteConfig, "RemoteConfig"},
                  {StandardModule::LoadingStage::ConnectionCheck, "ConnectionCheck"},
                  {StandardModule::LoadingStage::TrackingPrompt, "TrackingPrompt"},
                  {StandardModule::LoadingStage::Ump, "Ump"},
                  {StandardModule::LoadingStage::VersionCheck, "VersionCheck"},
                  {StandardModule::LoadingStage::AssetBundleInit, "AssetBundleInit"},
                  {StandardModule::LoadingStage::AuthCheck, "AuthCheck"},
                  {StandardModule::LoadingStage::LoadMainScene, "LoadMainScene"},
                  {StandardModule::LoadingStage::KochavaInit, "KochavaInit"},
                  {StandardModule::LoadingStage::EnterMainScene, "EnterMainScene"},
                  {StandardModule::LoadingStage::PostEnterMainScene, "PostEnterMainScene"},
                  {StandardModule::LoadingStage::AdManagerInit, "AdManagerInit"},
                  {StandardModule::LoadingStage::SignInPrompt, "SignInPrompt"});
ENGINE_ENUM_NAMES(StandardModule::RemoteConfigStatus,
                  {StandardModule::RemoteConfigStatus::NotInit, "NotInit"},
                  {StandardModule::RemoteConfigStatus::Failed, "Failed"},
                  {StandardModule::RemoteConfigStatus::Pending, "Pending"},
                  {StandardModule::RemoteConfigStatus::Success, "Success"});

namespace StandardModule {
// The namespace is opened again because this function comes after the name tables. The result is a
// string of its own, which the caller may keep.
inline std::string ToString(LoadingStage stage) {
    return std::string(engine::EnumToString(stage));
}
}  // namespace StandardModule
