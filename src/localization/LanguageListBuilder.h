#pragma once
// Fills a language list: a copy of the button template per enabled
// language, in list order, named after the language, at scale 1, each last
// in order, told its language and whether it is the current one. Our engine
// has no layout groups, so the copies are stacked downwards from the
// content's origin here, a tenth of a button apart.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Localization {

/// What the language buttons of both lists share: the language they stand
/// for, their label, and a mark that follows the manager's language changes.
template <class Manager>
class LanguageButtonBase : public engine::Component {
public:
    typename Manager::LanguagePtr currentButtonLanaguage;
    engine::Handle<engine::Text> txtLangaugeName;
    bool isActiveLangauge = false;

protected:
    void OnEnable() override {
        changed_ = Manager::OnLanguageChangedEvent.Subscribe([this](const auto& language) {
            Mark(language && currentButtonLanaguage &&
                 language->languageCode == currentButtonLanaguage->languageCode);
        });
    }
    void OnDisable() override { changed_.Reset(); }
    void Mark(bool active) {
        isActiveLangauge = active;
        if (engine::Image* mark = MarkImage()) mark->SetEnabled(active);
    }
    /// Makes this button's language current, unless it already is.
    void Choose() {
        if (isActiveLangauge) return;
        if (Manager* manager = Manager::ExistingInstance())
            manager->SetLocalizedLanguage(currentButtonLanaguage);
    }
    virtual engine::Image* MarkImage() = 0;

private:
    typename engine::Event<typename Manager::LanguagePtr>::Subscription changed_;
};

template <class Button, class LanguagePtr>
void BuildLanguageList(const engine::Node* buttonTemplate, engine::Node* content,
                       const std::vector<LanguagePtr>& languages, std::string_view currentCode) {
    if (!buttonTemplate || !content) return;
    const float step = buttonTemplate->transform.Size().y * 1.1f;
    int row = 0;
    for (const LanguagePtr& language : languages) {
        if (!language->isLanguageEnabled) continue;
        engine::Node* copy = engine::Instantiate(buttonTemplate, content, false);
        copy->name = language->languageName;
        copy->SetActive(true);
        copy->transform.SetLocalScale(1.0f);
        copy->transform.SetAnchoredPosition({0, -step * static_cast<float>(row++)});
        copy->SetAsLastSibling();
        if (Button* button = copy->template GetComponent<Button>())
            button->SetLanaguage(language, language->languageCode == currentCode);
    }
}

/// Fills the list of `Manager`'s languages, the current one marked; nothing
/// when the manager has no language.
template <class Manager, class Button>
void BuildLanguageListOf(const engine::Node* buttonTemplate, engine::Node* content) {
    Manager* manager = Manager::ExistingInstance();
    if (!manager || !manager->currentLanaguage) return;
    BuildLanguageList<Button>(buttonTemplate, content, manager->allLocalizedLanaguages,
                              manager->currentLanaguage->languageCode);
}

/// Runs `build` at once when `Manager` has initialized, else once it has
/// (`slot` holds the wait and may be reset to cancel it).
template <class Manager, class Subscription, class F>
void WhenInitialized(Subscription& slot, F build) {
    Manager* manager = Manager::ExistingInstance();
    if (manager && manager->hasInitialized) {
        build();
        return;
    }
    slot = Manager::OnLocalizationInitializedEvent.Subscribe([&slot, build](const auto&, bool) {
        slot.Reset();
        build();
    });
}

}  // namespace Localization
