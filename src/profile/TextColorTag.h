#pragma once
// Paints a label's colour with the theme colour of its tag.

#include "engine/ui/Text.h"
#include "profile/ThemeTag.h"

class TextColorTag : public ThemeTag {
public:
    engine::Handle<engine::Text> text;
    std::string colorTag;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("text", text);
        v.Field("colorTag", colorTag);
    }

protected:
    void Paint(ThemeManager& theme) override;
};
