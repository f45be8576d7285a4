/*
 * Fits the node to the world box under the whole screen, and lets its image draw past the canvas
 * while enabled.
 */
#include "engine/ui/ScreenFill.h"

#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

namespace engine {

void ScreenFill::OnEnable() {
    if (auto* image = GetComponent<Image>()) image->overScreen = true;
    Fit();
}

void ScreenFill::OnDisable() {
    if (auto* image = GetComponent<Image>()) image->overScreen = false;
}

void ScreenFill::Fit() {
    // Screen pixels count downwards from the top, so the bottom edge is y = height.
    const Vector2 bottomLeft = Camera::ScreenToWorldPoint({0, static_cast<float>(Screen::height)});
    const Vector2 topRight = Camera::ScreenToWorldPoint({static_cast<float>(Screen::width), 0});
    GetTransform().CoverWorldBox(bottomLeft, topRight);
}

}  // namespace engine
