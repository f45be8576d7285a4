#include "app/ZoltGameManager.h"

#include "core/UIExtentions.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/scene/Find.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopConsent.h"
#include "services/NetworkSettings.h"
#include "startup/LoadingDialog.h"
#include "supply/BlockZoltGameManager.h"
#include "ui/UIController.h"

namespace {

/// The consent panel: the shell's own in the main scene (the settings row), else a copy
/// over the loading screen, where the start-up waits for the answer.
void ShowConsentPanel() {
    if (UIController* ui = UIController::ExistingInstance()) {
        ui->ShowConsentDialogue();
        return;
    }
    const engine::Node* panel = engine::Resources::LoadTemplate("templates/ConsentSetting.json");
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    engine::Node* canvas = nullptr;
    if (scene) {
        for (const auto& root : scene->Roots())
            if (root->name == "Canvas") canvas = root.get();
    }
    if (!panel || !canvas) {
        engine::Log::Error("[ZoltGameManager] no consent panel to show on the loading screen");
        return;
    }
    engine::Node* shown = engine::Instantiate(panel, canvas);
    shown->name = "ConsentSetting";
    // Before the main scene there is no privacy page to open and nothing to close to.
    for (const char* hidden : {"Window/PrivacyOptions", "Window/Close"})
        if (engine::Node* node = shown->Find(hidden)) node->SetActive(false);
    UIExtentions::Activate(shown, false);
}

}  // namespace

void ZoltGameManager::Register() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ZoltGameManager>("ZoltGameManager");
    r.Register<LoadingDialog>("LoadingDialog")
        .Handler("OnButtonPressed", &LoadingDialog::OnButtonPressed);
}

void ZoltGameManager::Awake() {
    platform::DesktopConsent::SetPresenter(ShowConsentPanel);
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
