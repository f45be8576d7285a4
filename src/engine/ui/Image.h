#pragma once
// A sprite drawn over its node's rectangle, tinted by its colour, optionally
// filled only in part (progress bars, timers) or kept at the sprite's aspect.

#include "engine/assets/Sprite.h"
#include "engine/reflect/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    /// Share of the image drawn, 0..1.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0: from the left / bottom / top for radial; 1: from the right / top.
    int fillOrigin = 0;
    bool preserveAspect = false;

    void Reflect(FieldVisitor& v) override {
        Graphic::Reflect(v);
        v.Field("sprite", sprite);
        v.Field("fillAmount", fillAmount);
        v.Field("fillMethod", fillMethod);
        v.Field("fillOrigin", fillOrigin);
        v.Field("preserveAspect", preserveAspect);
    }
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
                  {engine::FillMethod::Vertical, "Vertical"},
                  {engine::FillMethod::Radial360, "Radial360"});
