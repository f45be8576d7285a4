#pragma once
// Paints an image's sprite with the theme sprite of its tag.

#include "engine/ui/Image.h"
#include "profile/ThemeTag.h"

class ImageSpriteTag : public ThemeTag {
public:
    engine::Handle<engine::Image> image;
    std::string spriteTag;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("image", image);
        v.Field("spriteTag", spriteTag);
    }

protected:
    void Paint(ThemeManager& theme) override;
};
