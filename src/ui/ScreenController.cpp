/*
 * Splits a screen into a content area and a coloured strip along the bottom edge, and later undoes
 * the split. SetupScreenToShowBannerAds moves the existing children under a new content node,
 * raises that node by PlacementHeight and adds the strip below it. OnAdsRemoved destroys the strip
 * and stretches the content over the full screen again, leaving the children inside the content
 * node.
 */
#include "ui/ScreenController.h"

#include <vector>

#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"

namespace {

// Offsets are measured from the parent's edges. With bottom 150 and top 0 the height shrinks by
// 150 and the centre rises by 75, so the lower edge sits at 150 and the upper edge stays flush.
void Stretch(engine::RectTransform& t, float bottom, float top) {
    t.SetAnchors({0, 0}, {1, 1});
    t.SetPivot({0.5f, 0.5f});
    t.SetSizeDelta({0, -(bottom + top)});
    t.SetAnchoredPosition({0, (bottom - top) / 2});
}

}  // namespace

void ScreenController::Reflect(engine::FieldVisitor& v) {
    v.Field("bannerPlacementColor", bannerPlacementColor);
    v.Field("adjustTopSafeAreaOnIphoneX", adjustTopSafeAreaOnIphoneX);
    v.Field("adjustBottomSafeAreaOnIphoneX", adjustBottomSafeAreaOnIphoneX);
    v.Field("bannerSize", bannerSize);
    v.Field("adPlacement", adPlacement);
    v.Field("adBlocker", adBlocker);
}

float ScreenController::BannerHeightInPixels() const {
    return bannerSize == 0 ? kDefaultBannerSize : bannerSize;
}

float ScreenController::PlacementHeight() const {
    // Only the banner is in pixels; the margin is added after the division because it is already
    // in canvas units. With the default 130 and a scale of 2 the strip is 65 + 20 = 85 units high.
    return BannerHeightInPixels() / engine::Camera::CanvasScale() + kMargin;
}

void ScreenController::SetupScreenToShowBannerAds() {
    // OnAdsRemoved leaves content_ set, so a later call does not bring the strip back while the
    // content node lives.
    if (content_) return;
    engine::Node* screen = GetNode();
    std::vector<engine::Node*> children;
    // The children are copied first because reparenting changes the list being walked, and before
    // screen_content exists so that it is not moved into itself.
    for (const auto& child : screen->Children()) children.push_back(child.get());
    engine::Node* content = engine::Node::Create("screen_content", screen);
    for (engine::Node* child : children) child->SetParent(content, false);
    const float strip = PlacementHeight();
    Stretch(content->transform, strip, 0);
    engine::Node* placement = engine::Node::Create("ad_placement", screen);
    placement->transform.SetAnchors({0, 0}, {1, 0});
    placement->transform.SetPivot({0.5f, 0});
    placement->transform.SetSizeDelta({0, strip});
    placement->transform.SetAnchoredPosition({0, 0});
    placement->AddComponent<engine::Image>()->color = bannerPlacementColor;
    content_ = content;
    adPlacement = placement;
}

void ScreenController::OnAdsRemoved() {
    if (engine::Node* placement = adPlacement.Get()) engine::Destroy(placement);
    adPlacement = nullptr;
    if (engine::Node* content = content_.Get()) Stretch(content->transform, 0, 0);
}
