#pragma once
// A UTF-8 text label laid out in its node's rectangle. Complex scripts are
// shaped by the renderer; the font is a family name found on the system
// (or a font file under the content folder when it ends in .ttf/.otf).

#include <string>

#include "engine/reflect/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    std::string font = "Noto Sans";
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Break lines at the rectangle's width.
    bool wrap = true;
    bool bold = false;
    /// Shrink the size down to minSize until the text fits its rectangle.
    bool bestFit = false;
    float minSize = 16;
    float lineSpacing = 1.0f;

    void Reflect(FieldVisitor& v) override {
        Graphic::Reflect(v);
        v.Field("text", text);
        v.Field("font", font);
        v.Field("fontSize", fontSize);
        v.Field("alignment", alignment);
        v.Field("wrap", wrap);
        v.Field("bold", bold);
        v.Field("bestFit", bestFit);
        v.Field("minSize", minSize);
        v.Field("lineSpacing", lineSpacing);
    }
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
                  {engine::TextAnchor::UpperCenter, "UpperCenter"},
                  {engine::TextAnchor::UpperRight, "UpperRight"},
                  {engine::TextAnchor::MiddleLeft, "MiddleLeft"},
                  {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {engine::TextAnchor::MiddleRight, "MiddleRight"},
                  {engine::TextAnchor::LowerLeft, "LowerLeft"},
                  {engine::TextAnchor::LowerCenter, "LowerCenter"},
                  {engine::TextAnchor::LowerRight, "LowerRight"});
