#pragma once
// Fills a language list: a copy of the button template per enabled
// language, in list order, named after the language, at scale 1 and the
// content's origin, each last in order, told its language and whether it
// is the current one.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Find.h"
#include "engine/scene/Node.h"

namespace Localization {

template <class Button, class LanguagePtr>
void BuildLanguageList(const engine::Node* buttonTemplate, engine::Node* content,
                       const std::vector<LanguagePtr>& languages, std::string_view currentCode) {
    if (!buttonTemplate || !content) return;
    for (const LanguagePtr& language : languages) {
        if (!language->isLanguageEnabled) continue;
        engine::Node* copy = engine::Instantiate(buttonTemplate, content, false);
        copy->name = language->languageName;
        copy->SetActive(true);
        copy->transform.SetLocalScale(1.0f);
        copy->transform.SetAnchoredPosition({0, 0});
        copy->SetAsLastSibling();
        if (Button* button = copy->template GetComponent<Button>())
            button->SetLanaguage(language, language->languageCode == currentCode);
    }
}

}  // namespace Localization
