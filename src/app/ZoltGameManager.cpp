#include "app/ZoltGameManager.h"

#include "engine/reflect/ComponentRegistry.h"
#include "services/NetworkSettings.h"
#include "startup/LoadingDialog.h"
#include "supply/BlockZoltGameManager.h"

void ZoltGameManager::Register() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ZoltGameManager>("ZoltGameManager");
    r.Register<LoadingDialog>("LoadingDialog")
        .Handler("OnButtonPressed", &LoadingDialog::OnButtonPressed);
}

void ZoltGameManager::Awake() {
    StandardModule::ZoltGameManagerBase::Awake();
    nextLevelName = "Main";
    const auto& network = StandardModules::DeviceInfo::NetworkSettings::Current();
    prodUrl = network.backendUrl;
    stageUrl = network.backendUrl;
    adNetwork = 0;  // ApplovinMax
    gameRatingLink = kStorePage;
    updateGameLink = kStorePage;
    // The eleven loading tips, as the tags of their texts.
    tips = {"txtLoadingTip1", "txtLoadingTip2",  "txtLoadingTip3", "txtLoadingTip4",
            "txtLoadingTip5", "txtLoadingTip6",  "txtLoadingTip7", "txtLoadingTip8",
            "txtLoadingTip9", "txtLoadingTip10", "txtLoadingTip11"};
}

ZoltGameManager::Defaults ZoltGameManager::SetUpFirebaseRemoteConfigDefaultValues() {
    Defaults out = StandardModule::ZoltGameManagerBase::SetUpFirebaseRemoteConfigDefaultValues();
    if (const BlockZoltGameManager* block = BlockZoltGameManager::ExistingInstance()) {
        std::map<std::string, long long> keys;
        block->SetUpFirebaseRemoteConfigDefaultValues(keys);
        for (const auto& [key, value] : keys) out[key] = value;
    }
    return out;
}

void ZoltGameManager::SetConfigVariables() {
    StandardModule::ZoltGameManagerBase::SetConfigVariables();
    BlockZoltGameManager* block = BlockZoltGameManager::ExistingInstance();
    if (!block) return;
    block->blockShapeInfo = static_cast<int>(Remote("blockShapeInfo").LongValue());
    block->dailyChallengeBlockShapeInfo =
        static_cast<int>(Remote("dailyChallengeBlockShapeInfo").LongValue());
    block->adventureBlockShapeInfo =
        static_cast<int>(Remote("adventureBlockShapeInfo").LongValue());
}
