#pragma once
// A game text with up to two values put into its "{0}" and "{1}".

#include "localization/orvane/LocalizedText.h"

namespace Orvane::Localization {

enum class LocalizedFormat { SINGLE_FORMAT = 0, DOUBLE_FORMAT = 1 };

class LocalizedTextFormatted : public LocalizedText {
public:
    std::string formattedValue1;
    std::string formattedValue2;

    void Reflect(engine::FieldVisitor& v) override {
        LocalizedText::Reflect(v);
        v.Field("formattedValue1", formattedValue1);
        v.Field("formattedValue2", formattedValue2);
    }
    void SetValues(std::string value1, std::string value2 = {});

protected:
    void Show(LocalizationManager& manager, engine::Text& label) override;
};

/// Shows one of its tags, chosen at random each time (the game-over banner's remarks).
class LocalizedGameOverBanner : public LocalizedText {
public:
    std::vector<std::string> txtTags;

    void Reflect(engine::FieldVisitor& v) override {
        LocalizedText::Reflect(v);
        v.Field("txtTags", txtTags);
    }

protected:
    void Show(LocalizationManager& manager, engine::Text& label) override;
};

/// The tag's text, " : " and the application's version.
class LocalizedVersionText : public LocalizedText {
protected:
    void Show(LocalizationManager& manager, engine::Text& label) override;
};

}  // namespace Orvane::Localization
