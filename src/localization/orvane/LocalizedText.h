#pragma once
// The game's text components: each puts one tag's text of the game's
// language manager into its label when enabled and again whenever the
// language changes. Until a language has been applied they leave the label
// as the content wrote it. A component without a tag switches itself off.
// LocalizedText and LocalizedTMPro show the tag's text (empty when the file
// lacks the tag); the others are in their own files.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "localization/orvane/LocalizationManager.h"

namespace Orvane::Localization {

class LocalizedText : public engine::Component {
public:
    std::string txtTag;
    engine::Handle<engine::Text> thisText;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtTag", txtTag);
        v.Field("thisText", thisText);
    }

    /// Shows another tag from now on (also after language changes).
    void SetTxtTag(std::string tag);
    /// Rewrites the label when a language has been applied.
    void Localize();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Show(LocalizationManager& manager, engine::Text& label);

private:
    engine::Event<LocalizationManager::LanguagePtr, bool>::Subscription initialized_;
    engine::Event<LocalizationManager::LanguagePtr>::Subscription changed_;
};

/// The same for user-interface text-mesh labels; our engine draws both kinds alike.
class LocalizedTMPro : public LocalizedText {};

}  // namespace Orvane::Localization
