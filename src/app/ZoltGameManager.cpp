#include "app/ZoltGameManager.h"

#include "core/GameAchievements.h"
#include "core/UIExtentions.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/scene/Find.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "platform/DesktopConsent.h"
#include "profile/ProfileManager.h"
#include "services/NetworkSettings.h"
#include "startup/LoadingDialog.h"
#include "supply/BlockZoltGameManager.h"
#include "ui/UIController.h"

namespace {

/// Without its privacy row and its Close row the consent window would have gaps: the answer
/// buttons move up into the privacy row, the window is cut to its rows, and it is opaque, as
/// the loading screen's texts must not show through it.
void FitLoadingScreenWindow(engine::Node& window) {
    // Canvas units: the privacy row with its gap, and what the Close row takes below the buttons.
    constexpr float kPrivacyRow = 120, kCloseRow = 185;
    for (const char* name : {"Decline", "Accept"}) {
        if (engine::Node* button = window.Find(name)) {
            const engine::Vector2 pos = button->transform.AnchoredPosition();
            button->transform.SetAnchoredPosition({pos.x, pos.y + kPrivacyRow});
        }
    }
    const float cut = kPrivacyRow + kCloseRow;
    const engine::Vector2 size = window.transform.SizeDelta();
    window.transform.SetSizeDelta({size.x, size.y - cut});
    for (const auto& child : window.Children()) {
        const engine::Vector2 pos = child->transform.AnchoredPosition();
        child->transform.SetAnchoredPosition({pos.x, pos.y - cut / 2});
    }
    if (auto* image = window.GetComponent<engine::Image>())
        image->sprite = engine::Resources::LoadSprite("sprites/ui/panel_solid.svg");
}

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
    if (engine::Node* window = shown->Find("Window")) FitLoadingScreenWindow(*window);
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
    Achievements = GameAchievements::Create();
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
    // Each kind of reminder says what it invites to; the text is one of the tips.
    reminderTitleTags = {{"MISSYOU_NOTIFICATION_ID", "txtReminderTitleMissYou"},
                         {"NIGHT_NOTIFICATION_ID", "txtReminderTitleNight"},
                         {"EVENING_NOTIFICATION_ID", "txtReminderTitleEvening"},
                         {"LUNCH_NOTIFICATION_ID", "txtReminderTitleLunch"}};
    ConnectNotificationSwitch();
}

void ZoltGameManager::ConnectNotificationSwitch() {
    auto* manager = notificationsManager.Get();
    if (!manager) return;
    manager->playerAllowsNotifications = [] { return ProfileManager::IsNotificationEnabled(); };
    notificationSwitch_ =
        ProfileManager::OnNotificationStatusChangedEvent.Subscribe([this](bool on) {
            if (auto* reminders = notificationsManager.Get()) reminders->OnPlayerSwitchChanged(on);
        });
}

void ZoltGameManager::OnDestroy() {
    notificationSwitch_.Reset();
    StandardModule::ZoltGameManagerBase::OnDestroy();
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
