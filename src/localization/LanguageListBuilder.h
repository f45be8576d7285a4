#pragma once
// Fills a language list: a copy of the button template per enabled
// language, in list order, named after the language, at scale 1, each last
// in order, told its language and whether it is the current one. Our engine
// has no layout groups, so the copies are stacked downwards from the
// content's origin here, a tenth of a button apart.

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

}  // namespace Localization
