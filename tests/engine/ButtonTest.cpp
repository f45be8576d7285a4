// A button's pressed look: tinted and, when asked, shrunk while held, and put
// back exactly when released or disabled mid-press.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

class ButtonTest : public testsupport::EngineTest {
protected:
    // The tile starts at scale 2, so a press must multiply the existing scale (2.0 * 0.9 = 1.8),
    // and a release that reset it to 1 would fail.
    ButtonTest() {
        engine::Node* node = engine::Node::Create("Tile");
        node->transform.SetLocalScale(2.0f);
        image = node->AddComponent<engine::Image>();
        button = node->AddComponent<engine::Button>();
        button->targetGraphic = image;
        button->pressedScale = 0.9f;
        Frame();
    }
    engine::Vector2 Scale() const { return button->GetTransform().LocalScale(); }
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    engine::PointerEventData e;
};

TEST_F(ButtonTest, HeldDownItShrinksAndDarkensAndReleasedItIsAsBefore) {
    // Copied before the press, because the tint changes the colour of the image itself.
    const engine::Color normal = image->color;
    button->OnPointerDown(e);
    EXPECT_FLOAT_EQ(Scale().x, 1.8f);
    EXPECT_LT(image->color.r, normal.r);
    button->OnPointerUp(e);
    EXPECT_FLOAT_EQ(Scale().x, 2.0f);
    EXPECT_FLOAT_EQ(image->color.r, normal.r);
}

// No pointer-up is sent and no frame runs, so the size must be restored within the
// SetActive(false) call.
TEST_F(ButtonTest, DisabledWhileHeldItReturnsToItsSize) {
    button->OnPointerDown(e);
    button->GetNode()->SetActive(false);
    EXPECT_FLOAT_EQ(Scale().y, 2.0f);
}

}  // namespace
