#pragma once
// Base of the framework's text components: a label whose text follows the
// framework's language. The kinds differ in how they take a language's
// font: plain labels switch to the Hindi font for Hindi and drop bold where
// the language asks; text-mesh labels take the language's own font.
// Code that writes such a label's text goes through WriteText, so the
// component can find the tag the new text stands for and translate it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationBase.h"
#include "localization/LocalizationManager.h"

namespace Localization {

class LocalizedTextBase : public engine::Component {
public:
    enum class Kind { Plain, TextMeshUI, TextMeshWorld };

    LocalizationBase localization;
    engine::Handle<engine::Text> label;
    /// The label's font and bold style when the component was created.
    std::string defaultFont;
    bool defaultFontStyle = false;
    bool setFromLocalization = false;

    void Reflect(engine::FieldVisitor& v) override {
        localization.Reflect(v);
        v.Field("label", label);
    }

    virtual Kind GetKind() const = 0;
    /// Writes a text as localization does (not taken for a new text from code).
    void SetText(std::string text);
    /// The text property: code writes a new text; it is translated when it
    /// stands for a known tag (see LocalizationBase).
    void WriteText(std::string text);
    std::string DisplayedText() const;

    void Localize() { localization.Localize(DisplayedText()); }
    void Localize(XMLDatabase database);
    void Localize(const std::vector<XMLDatabase>& databases);
    void SetTxtTag(std::string tag, bool manually = true);
    void SetFormatValues(std::vector<std::string> values);
    /// Takes part in localization again (after IgnoreManually or a disabled start).
    void EnableManually();
    std::vector<std::string> GetTags() const;
    std::string GetDefaultText(std::string_view tag) const;
    virtual void SetFontByLanguage(const LocalizedLanguage& language);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<LocalizationManager::LanguagePtr, bool>::Subscription initialized_;
    engine::Event<LocalizationManager::LanguagePtr>::Subscription changed_;
};

/// A plain label.
class LocalizedText : public LocalizedTextBase {
public:
    Kind GetKind() const override { return Kind::Plain; }
    void SetFontByLanguage(const LocalizedLanguage& language) override;
};

/// A text-mesh label of the user interface.
class LocalizedTMPro : public LocalizedTextBase {
public:
    Kind GetKind() const override { return Kind::TextMeshUI; }
    /// Leaves localization for good (until EnableManually).
    void IgnoreManually() { localization.LocalizationIgnored = true; }
};

/// A text-mesh label in the world.
class LocalizedTextMesh : public LocalizedTextBase {
public:
    Kind GetKind() const override { return Kind::TextMeshWorld; }
};

/// Markers: a label that localization leaves alone, and one not translated yet.
class IgnoreLocalization : public engine::Component {};
class NotYetLocalized : public engine::Component {};

}  // namespace Localization
