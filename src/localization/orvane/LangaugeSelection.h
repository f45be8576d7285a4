#pragma once
// The game's language list (the settings screen's): one button per enabled
// language of the game's manager, the current one ticked. A press passes the
// input gate, plays the button feedback and makes the language current.

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LanguageListBuilder.h"
#include "localization/orvane/LocalizationManager.h"

namespace Orvane::Localization {

class LanguageButton : public ::Localization::LanguageButtonBase<LocalizationManager> {
public:
    engine::Handle<engine::Image> imgCheckMark;
    engine::Handle<engine::Image> imgLine;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtLangaugeName", txtLangaugeName);
        v.Field("imgCheckMark", imgCheckMark);
        v.Field("imgLine", imgLine);
    }

    void SetLanaguage(LocalizationManager::LanguagePtr language, bool active);
    void OnPressed();

protected:
    engine::Image* MarkImage() override { return imgCheckMark.Get(); }
};

class LangaugeSelection : public engine::Component {
public:
    engine::Handle<engine::Node> languageButtonTemplate;
    engine::Handle<engine::Node> languageListContent;
    /// The click sound and haptic of buttons; the game sets it (this layer cannot reach them).
    static inline std::function<void()> buttonFeedback;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("languageButtonTemplate", languageButtonTemplate);
        v.Field("languageListContent", languageListContent);
    }

    /// Gate, feedback, then hides the panel.
    void Close();
    /// The input gate (0.25 s) and the feedback; false when the gate is shut.
    static bool PassPress();

protected:
    /// Builds the list; a list that starts before its manager has a language is
    /// built when the manager has initialized.
    void Start() override;
    void OnDisable() override { initialized_.Reset(); }

private:
    engine::Event<LocalizationManager::LanguagePtr, bool>::Subscription initialized_;
};

}  // namespace Orvane::Localization
