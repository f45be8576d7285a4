/*
 * Looks up the theme sprite only when TagTarget yields an image.
 */
#include "profile/ImageSpriteTag.h"

#include "profile/ThemeManager.h"

void ImageSpriteTag::Paint(ThemeManager& theme) {
    if (engine::Image* target = TagTarget(image, *this))
        target->sprite = theme.GetThemeSpriteWithTag(spriteTag);
}
