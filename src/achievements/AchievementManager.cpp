/*
 * Sends achievement progress to the platform's game service, remembers the highest progress known
 * for each achievement and grants quest rewards on completion. A host component and a list must be
 * bound first, because checks run as a coroutine on that host. A successful automatic sign-in
 * loads the service's state into the cache and then starts a check, which reports what has
 * advanced beyond the cache. The service's answers go through MainThreadDispatcher before they
 * touch the shared static state, and a report updates the cache only once the service confirms it.
 */
#include "achievements/AchievementManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "achievements/QuestRewards.h"
#include "achievements/SocialSigninMessage.h"
#include "analytics/PlayerStat.h"
#include "analytics/StatConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Find.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/GameService.h"
#include "platform/LocalGameService.h"

namespace StandardModules::Social_Platform_Plugin::Scripts {
namespace {

// Pause after each report or exception, not after each achievement: a pass with five reports takes
// about five seconds, one with nothing to send does not wait.
constexpr float kSecondsBetweenReports = 1.0f;

void DebugLog(const std::string& line) {
    if (AchievementManager::debug) engine::Log::Info(line);
}

/// Distance to completion, nearest first; one past completion sorts last.
double SortKey(const ZoltAchievement& achievement) {
    // Uses the cached value, not the current progress: 90 gives 10 and sorts before 40, which
    // gives 60, while exactly 100 gives 0 and comes first.
    const double cached = AchievementManager::GetCachedProgress(achievement);
    return cached > 100 ? static_cast<double>(INT_MAX) : std::fabs(100 - cached);
}

}  // namespace

// The list is kept by address, not copied, so its owner must keep it alive until Unbind or the
// next Bind.
void AchievementManager::Bind(engine::Component* host, std::vector<ZoltAchievement>* achievements) {
    host_ = host;
    achievements_ = achievements;
}

void AchievementManager::Unbind(const engine::Component* host) {
    // A component that has already been replaced as host must not clear its successor's binding.
    if (host_.Get() != host) return;
    host_ = nullptr;
    achievements_ = nullptr;
    // If the check stops with its host before reaching its end, a flag left set would make later
    // checks queue behind a pass that no longer runs.
    isCheckingAchievements = false;
    shouldCheckAgain = false;
}

// Forgets the session and the cached progress but keeps the bound host and list.
void AchievementManager::Reset() {
    authCalled = false;
    AchievementProgress.clear();
    isCheckingAchievements = false;
    shouldCheckAgain = false;
    failedAuthThisSession = false;
    AchievementTrackingDelegate = nullptr;
}

const std::vector<ZoltAchievement>& AchievementManager::Achievements() {
    // A static empty list keeps the returned reference valid, so callers can loop without testing
    // for a binding.
    static const std::vector<ZoltAchievement> none;
    return achievements_ ? *achievements_ : none;
}

// The pointer leads into the bound list and lasts only as long as that list is unchanged, so the
// report callback carries the id and looks it up again.
const ZoltAchievement* AchievementManager::Find(const std::string& id) {
    for (const ZoltAchievement& achievement : Achievements())
        if (achievement.androidId == id) return &achievement;
    return nullptr;
}

bool AchievementManager::IsSignedIn() {
    return platform::GameServices::Get()->IsAuthenticated();
}

void AchievementManager::SignIn() {
    // One automatic attempt until Reset, whether it succeeds or fails.
    if (authCalled) return;
    authCalled = true;
    platform::GameServices::Get()->Authenticate([](bool success) {
        MainThreadDispatcher::Enqueue([success] { OnSignInAnswer(success, false); });
    });
}

void AchievementManager::OnSignInAnswer(bool success, bool fromButton) {
    // Stays set even if a later sign-in succeeds; Reset clears it.
    if (!success) failedAuthThisSession = true;
    if (fromButton) {
        if (success) {
            engine::Log::Info(
                "User successfully authenticated via button press, showing achievements");
            ShowAchievementList();
        } else {
            engine::Log::Info("User failed to authenticate via button press, showing error dialog");
            ShowSignInDialog();
        }
        return;
    }
    if (success) LoadAchievementStatus();
}

double AchievementManager::GetCachedProgress(const ZoltAchievement& achievement) {
    const auto found = AchievementProgress.find(achievement.androidId);
    return found == AchievementProgress.end() ? 0.0 : found->second;
}

void AchievementManager::SetCachedProgress(const ZoltAchievement& achievement, double progress) {
    double& cached = AchievementProgress[achievement.androidId];
    // Progress only ever rises here: with 60 cached, a value of 40 leaves 60.
    cached = std::max(cached, progress);
}

void AchievementManager::LoadAchievementStatus() {
    platform::GameServices::Get()->LoadAchievements(
        [](std::vector<platform::GameService::AchievementState> states) {
            MainThreadDispatcher::Enqueue([states = std::move(states)] {
                for (const auto& state : states) {
                    const ZoltAchievement* local = Find(state.id);
                    if (!local) {
                        engine::Log::Error("Achievement with ID " + state.id +
                                           " from LoadAchievements is not present in "
                                           "ZoltGameManager.Instance.Achievements.");
                        continue;
                    }
                    // Grant is called here and again in each pass for a complete achievement, so
                    // it has to cope with repeated calls.
                    if (state.percentCompleted >= 100) QuestRewards::Grant(*local);
                    SetCachedProgress(*local, state.percentCompleted);
                }
                // Runs after the cache is filled, so progress the service already knows is not
                // sent again.
                CheckAchievementUnlock();
            });
        });
}

void AchievementManager::CheckAchievementUnlock() {
    if (!IsSignedIn()) return;
    if (isCheckingAchievements) {
        // Any number of requests during a running check collapse into one further pass.
        shouldCheckAgain = true;
        return;
    }
    engine::Component* host = host_.Get();
    if (!host) {
        DebugLog("Achievements - no component to run the check on");
        return;
    }
    // Set before the start: if the routine ran to its end inside StartCoroutine, setting the flag
    // afterwards would leave it stuck at true.
    isCheckingAchievements = true;
    host->StartCoroutine(CheckRoutine());
}

engine::Routine AchievementManager::CheckRoutine() {
    do {
        // Cleared before the pass, so that a request or a failed report arriving during it leads
        // to another round; clearing afterwards would lose it.
        shouldCheckAgain = false;
        co_await RunPass();
    } while (shouldCheckAgain);
    isCheckingAchievements = false;
}

engine::Routine AchievementManager::RunPass() {
    // A copy: the pass waits between reports, and the bound list may be replaced meanwhile.
    std::vector<ZoltAchievement> ordered = Achievements();
    // A stable sort keeps the bound list's order among achievements equally close to completion.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const ZoltAchievement& a, const ZoltAchievement& b) { return SortKey(a) < SortKey(b); });
    for (const ZoltAchievement& achievement : ordered) {
        // The pause is decided here and taken after the try block because C++ does not allow
        // co_await inside a catch handler.
        bool wait = false;
        try {
            const int progress = achievement.GetProgress();
            if (progress >= 100) QuestRewards::Grant(achievement);
            // Zero progress is never sent, and the margin ignores tiny differences: 40 against a
            // cached 39.995 is skipped, against 39.5 it is sent. The cache is not changed here, so
            // a failed report qualifies again in the next pass.
            if (progress > 0 && progress - GetCachedProgress(achievement) >= 0.01) {
                DebugLog(fmt::format("Achievements - Achievement setting {0} progress to {1}",
                                     achievement.CanonicalName, progress));
                // The callback may run after this pass and its copied list are gone, so it
                // captures the id rather than the achievement.
                const std::string id = achievement.androidId;
                platform::GameServices::Get()->ReportProgress(id, progress, [id](bool success) {
                    MainThreadDispatcher::Enqueue([id, success] {
                        if (const ZoltAchievement* local = Find(id))
                            ReportProgressCallback(*local, success);
                    });
                });
                wait = true;
            }
        } catch (const std::exception& error) {
            engine::Log::Warning(
                fmt::format("Achievements - Exception while checking achievement unlock {0}: {1}",
                            achievement.CanonicalName, error.what()));
            wait = true;
        }
        if (wait) co_await engine::WaitForSeconds{kSecondsBetweenReports};
    }
}

void AchievementManager::ReportProgressCallback(const ZoltAchievement& achievement, bool success) {
    if (!success) {
        // Only sets the flag; a running check picks it up when its pass ends.
        shouldCheckAgain = true;
        return;
    }
    const int progress = achievement.GetProgress();
    // Has to be tested before the cache is raised below: once 100 is cached, the completion event
    // is not sent again.
    if (GetCachedProgress(achievement) < 100 && progress >= 100)
        ReportAchievementEvent(achievement);
    SetCachedProgress(achievement, progress);
}

void AchievementManager::ReportAchievementEvent(const ZoltAchievement& achievement) {
    const int progress = achievement.GetProgress();
    if (progress < 100) return;
    // A delegate replaces the default event; the two are not both sent.
    if (AchievementTrackingDelegate) {
        AchievementTrackingDelegate(achievement);
        return;
    }
    engine::Log::Info("Achievement Tracking Delegate is null, using default event.");
    StandardModule::PlayerStat stat;
    stat.counter = StandardModule::StatConsts::COUNTER_ACHVT;
    stat.type = achievement.androidId;
    stat.end_state = std::to_string(progress);
    stat.type_2 = achievement.iOSid;
    stat.SendEvent(StandardModule::StatConsts::EVENT_ACHVT);
}

void AchievementManager::ShowAchievementList() {
    platform::GameServices::Get()->ShowAchievementsUI();
}

void AchievementManager::OnAchievementButtonPressed() {
    if (IsSignedIn()) {
        engine::Log::Info("User authenticated, showing achievements");
        ShowAchievementList();
        return;
    }
    // After a failed sign-in the button shows the dialog instead of asking the service again.
    if (failedAuthThisSession) {
        engine::Log::Info("We already failed auth this session, showing error dialog");
        ShowSignInDialog();
        return;
    }
    engine::Log::Info("User did not attempt an authentication this session, authenticating");
    // Marks the attempt so that a later automatic SignIn does not ask a second time.
    authCalled = true;
    platform::GameServices::Get()->Authenticate([](bool success) {
        MainThreadDispatcher::Enqueue([success] { OnSignInAnswer(success, true); });
    });
}

void AchievementManager::ShowSignInDialog() {
    engine::Log::Info("Spawning Error Dialog");
    const engine::Node* dialog = engine::Resources::LoadTemplate(kSignInDialogTemplate);
    engine::Node* canvas = nullptr;
    engine::ForEachLoadedRoot([&](engine::Node* root) {
        // The walk visits each loaded root, and the null test keeps the first Canvas found.
        if (!canvas && root->name == "Canvas") canvas = root;
    });
    if (!dialog || !canvas) {
        engine::Log::Error("[AchievementManager] no sign-in dialog or no Canvas to show it on");
        return;
    }
    // The dialog is already on screen when the text is looked up, so a missing mainText leaves it
    // shown with the template's own content.
    engine::Node* shown = engine::Instantiate(dialog, canvas);
    auto* message = shown->GetComponent<SocialSigninMessage>();
    engine::Text* text = message ? message->mainText.Get() : nullptr;
    if (!text) {
        engine::Log::Error("[AchievementManager] the sign-in dialog has no mainText");
        return;
    }
    engine::Log::Info("Setting text of " + text->GetNode()->name + " to " + kSignInText);
    text->text = kSignInText;
}

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
