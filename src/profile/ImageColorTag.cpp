/*
 * Looks up the theme colour only when TagTarget yields an image.
 */
#include "profile/ImageColorTag.h"

#include "profile/ThemeManager.h"

void ImageColorTag::Paint(ThemeManager& theme) {
    if (engine::Image* target = TagTarget(image, *this))
        target->color = theme.GetThemeColorWithTag(colorTag);
}
