#pragma once
// Paints an image's colour with the theme colour of its tag.

#include "engine/ui/Image.h"
#include "profile/ThemeTag.h"

class ImageColorTag : public ThemeTag {
public:
    engine::Handle<engine::Image> image;
    std::string colorTag;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("image", image);
        v.Field("colorTag", colorTag);
    }

protected:
    void Paint(ThemeManager& theme) override;
};
