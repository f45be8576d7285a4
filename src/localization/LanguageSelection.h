#pragma once
// The framework's language list: one button per enabled language, made from
// a template when the screen starts, the current language marked. Pressing
// another language's button makes it current; every button follows the
// change and moves its mark.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LanguageListBuilder.h"
#include "localization/LocalizationManager.h"

namespace Localization {

class LanguageButton : public LanguageButtonBase<LocalizationManager> {
public:
    engine::Handle<engine::Image> imgSelected;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtLangaugeName", txtLangaugeName);
        v.Field("imgSelected", imgSelected);
    }

    void SetLanaguage(LocalizationManager::LanguagePtr language, bool active);
    void OnPressed() { Choose(); }

protected:
    engine::Image* MarkImage() override { return imgSelected.Get(); }
};

class LanguageSelection : public engine::Component {
public:
    engine::Handle<engine::Node> languageButtonTemplate;
    engine::Handle<engine::Node> languageListContent;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("languageButtonTemplate", languageButtonTemplate);
        v.Field("languageListContent", languageListContent);
    }

    /// Hides the list.
    void Close();

protected:
    /// Builds the list; a list that starts before its manager has a language is
    /// built when the manager has initialized.
    void Start() override;
    void OnDisable() override { initialized_.Reset(); }

private:
    engine::Event<LocalizationManager::LanguagePtr, bool>::Subscription initialized_;
};

}  // namespace Localization
