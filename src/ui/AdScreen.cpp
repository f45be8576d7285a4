/*
 * Draws ads over the game: one full-screen ad at a time and one banner strip. A full-screen
 * request waits in pending_ until the board is idle, Present moves it to showing_, and Close
 * empties showing_ and reports back through the callbacks. Update drives both the wait and the
 * delayed close button, and the game's time is held from a successful Present to Close. The banner
 * lives separately in banner_ and is addressed by its ad unit id. Both kinds get their picture
 * through SpritePathOf, which turns a creative into a path that Resources can load.
 */
#include "ui/AdScreen.h"

#include <fstream>

#include "core/BlockShape.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/UIExtentions.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "platform/UrlOpener.h"
#include "ui/ScreenController.h"

namespace {

AdScreen*& Running() {
    static AdScreen* screen = nullptr;
    return screen;
}

// Shared by full-screen and banner creatives and never reset, so no two creatives in one run get
// the same path.
int& CreativeCount() {
    static int count = 0;
    return count;
}

}  // namespace

void AdScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("creativeImage", creativeImage);
    v.Field("closeButton", closeButton);
    v.Field("bannerStrip", bannerStrip);
    v.Field("bannerImage", bannerImage);
    v.Field("closeButtonDelay", closeButtonDelay);
}

AdScreen* AdScreen::Current() {
    return Running();
}

void AdScreen::Awake() {
    Running() = this;
}

void AdScreen::OnDestroy() {
    // If another screen has awoken since, the pointer is already that screen's and must stay.
    if (Running() == this) Running() = nullptr;
}

// Idle means that no shape is being dragged and no board is playing a clear. With neither shapes
// nor boards in the scene it is true, so an ad can appear at once.
bool AdScreen::BoardIdle() {
    for (const BlockShape* shape : engine::FindObjectsOfType<BlockShape>())
        if (shape->shouldDrag) return false;
    for (const GamePlay* board : engine::FindObjectsOfType<GamePlay>())
        if (board->IsClearPlaying()) return false;
    return true;
}

bool AdScreen::CloseButtonShown() const {
    const engine::Node* button = closeButton.Get();
    // Close hides the panel but leaves the button's own active flag set, so showing_ has to be
    // tested as well.
    return showing_ && button && button->ActiveSelf();
}

std::string AdScreen::SpritePathOf(const platform::AdCreative& creative) {
    // The first creative becomes external/ad-1.png, or ad-1.svg for an SVG picture. An image held
    // only in memory is written below under the part after the slash.
    const std::string path = "external/ad-" + std::to_string(++CreativeCount()) +
                             (creative.mimeType == "image/svg+xml" ? ".svg" : ".png");
    std::filesystem::path file = creative.imagePath;
    if (file.empty()) {
        const std::filesystem::path folder = engine::Application::temporaryCachePath() / "ads";
        // A folder that cannot be made raises no exception here; opening the file then fails and
        // the check on the stream reports it.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        file = folder / path.substr(path.find('/') + 1);
        // The count restarts with each run, so an old file of this name may exist and is
        // overwritten. The stream closes at the end of this block, before the file is mapped.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(creative.imageBytes.data(),
                  static_cast<std::streamsize>(creative.imageBytes.size()));
        if (!out) {
            engine::Log::Errorf("[AdScreen] cannot write the creative to {}", file.string());
            return {};
        }
    }
    // An empty path tells the callers that there is no picture to load.
    return engine::Resources::MapExternal(path, file) ? path : std::string{};
}

void AdScreen::ShowFullScreenAd(const platform::AdCreative& creative, bool rewarded,
                                platform::FullScreenAdCallbacks callbacks) {
    // A waiting ad blocks a new one just as a visible one does; the caller is told at once and the
    // first request is kept.
    if (showing_ || pending_) {
        if (callbacks.onFailedToShow) callbacks.onFailedToShow("an ad is already showing");
        return;
    }
    // The board finishes what it plays (on the game's time) before the ad covers it.
    pending_ = FullScreen{creative, rewarded, std::move(callbacks), 0};
    // On an idle board the ad is presented within this call, so onShown or onFailedToShow may run
    // before it returns.
    if (BoardIdle()) Present();
}

void AdScreen::Update() {
    if (pending_ && BoardIdle()) Present();
    if (!showing_) return;
    engine::Node* button = closeButton.Get();
    // Measured in unscaled time, so a slowed or stopped time scale does not put off the close
    // button.
    if (button && !button->ActiveSelf() &&
        engine::Time::unscaledTime - showing_->shownAt >= closeButtonDelay)
        button->SetActive(true);
}

void AdScreen::Present() {
    showing_ = std::move(pending_);
    // An optional that was moved from still holds a value, so without this reset Update would
    // present the same ad again.
    pending_.reset();
    const std::string path = SpritePathOf(showing_->creative);
    engine::Sprite sprite = path.empty() ? engine::Sprite{} : engine::Resources::LoadSprite(path);
    if (!sprite) {
        engine::Log::Error("[AdScreen] the creative cannot be drawn; the ad is not shown");
        // Copied out because the callback is stored in showing_, which is emptied first so that
        // the callback can already ask for another ad.
        const auto failed = showing_->callbacks.onFailedToShow;
        showing_.reset();
        if (failed) failed("the creative cannot be drawn");
        return;
    }
    if (engine::Image* image = creativeImage.Get()) {
        image->sprite = sprite;
        image->preserveAspect = true;
    }
    // The button may still be active from the ad before, so it is hidden anew and the delay counts
    // from shownAt.
    if (engine::Node* button = closeButton.Get()) button->SetActive(false);
    showing_->shownAt = engine::Time::unscaledTime;
    HoldGame(true);
    GetNode()->SetAsLastSibling();
    if (engine::Node* shown = panel.Get()) UIExtentions::Activate(shown, true);
    engine::Log::Info("[AdScreen] showing a full-screen ad");
    if (showing_->callbacks.onShown) showing_->callbacks.onShown();
}

void AdScreen::OnCloseButtonPressed() {
    if (CloseButtonShown()) Close();
}

// The back key follows the close button: until that is shown, the ad stays.
void AdScreen::OnBackPressed() {
    if (CloseButtonShown()) Close();
}

void AdScreen::OnCreativeClicked() {
    if (!showing_) return;
    const std::string& url = showing_->creative.clickThroughUrl;
    if (!url.empty() && !platform::UrlOpener::Current()->OpenUrl(url))
        engine::Log::Warning("[AdScreen] the ad's address was not opened: " + url);
    // The click is reported even when the address is empty or could not be opened.
    if (showing_->callbacks.onClicked) showing_->callbacks.onClicked();
}

void AdScreen::Close() {
    // Taken out of showing_ so that the callbacks outlive the reset. By the time onClosed runs,
    // the panel is dismissed and the game released, so it may request the next ad.
    FullScreen closed = std::move(*showing_);
    showing_.reset();
    if (engine::Image* image = creativeImage.Get()) image->sprite = {};
    if (engine::Node* shown = panel.Get()) UIExtentions::Deactivate(shown);
    HoldGame(false);
    engine::Log::Info("[AdScreen] the full-screen ad was closed");
    // A rewarded ad counts as watched once the player could close it.
    if (closed.callbacks.onClosed) closed.callbacks.onClosed(closed.rewarded);
}

void AdScreen::HoldGame(bool hold) {
    // Outside a game there is no time to hold, and the ad is shown all the same.
    if (GamePlayUI* game = GamePlayUI::Instance())
        game->GameTime()->SetHeld(GamePlayUI::kShowingAd, hold);
}

// ---- banner ----

void AdScreen::ShowBanner(const std::string& adUnitId, const platform::AdCreative& creative,
                          platform::BannerPosition /*position*/, engine::Color background,
                          platform::BannerCallbacks callbacks) {
    engine::Node* strip = bannerStrip.Get();
    if (!strip) {
        engine::Log::Error("[AdScreen] no banner strip in the scene; the banner is not drawn");
        return;
    }
    const std::string path = SpritePathOf(creative);
    if (engine::Image* image = bannerImage.Get()) {
        image->sprite = path.empty() ? engine::Sprite{} : engine::Resources::LoadSprite(path);
        image->preserveAspect = true;
    }
    if (engine::Image* bg = strip->GetComponent<engine::Image>()) bg->color = background;
    // The screens make room for the strip; it fills that room.
    for (ScreenController* screen : engine::FindObjectsOfType<ScreenController>(true)) {
        screen->SetupScreenToShowBannerAds();
        // Each screen found sets the strip's height again, so the last one decides it.
        strip->transform.SetSizeDelta({0, screen->PlacementHeight()});
    }
    // Replaces any earlier banner along with its callbacks; later calls with the old ad unit id no
    // longer match and are ignored.
    banner_ = Banner{adUnitId, std::move(callbacks), false};
    GetNode()->SetAsLastSibling();
    strip->SetActive(true);
}

void AdScreen::SetBannerHidden(const std::string& adUnitId, bool hidden) {
    if (!banner_ || banner_->adUnitId != adUnitId) return;
    // Hiding keeps the banner and its callbacks, so it can be shown again without a new creative.
    banner_->hidden = hidden;
    if (engine::Node* strip = bannerStrip.Get()) strip->SetActive(!hidden);
}

void AdScreen::DestroyBanner(const std::string& adUnitId) {
    if (!banner_ || banner_->adUnitId != adUnitId) return;
    // Drops the callbacks too, so a late click finds no banner and does nothing.
    banner_.reset();
    if (engine::Image* image = bannerImage.Get()) image->sprite = {};
    if (engine::Node* strip = bannerStrip.Get()) strip->SetActive(false);
}

void AdScreen::OnBannerClicked() {
    if (banner_ && banner_->callbacks.onClicked) banner_->callbacks.onClicked();
}
