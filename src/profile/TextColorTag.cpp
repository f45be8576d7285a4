/*
 * Writes the tag's theme colour into the label, if one is found.
 */
#include "profile/TextColorTag.h"

#include "profile/ThemeManager.h"

void TextColorTag::Paint(ThemeManager& theme) {
    if (engine::Text* target = TagTarget(text, *this))
        target->color = theme.GetThemeColorWithTag(colorTag);
}
