#pragma once
// A row of controls that reads in the language's direction: in a
// right-to-left language (Arabic, Hebrew, Persian, Urdu) its children swap
// sides about the row's centre, so the first control sits on the right.
// The children's left-to-right layout is the one the scene gives. A panel
// whose other children must stay put (corner buttons, a centred logo) names
// the controls that swap in `rowChildren`.

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "localization/orvane/LocalizationManager.h"

class RightToLeftRow : public engine::Component {
public:
    /// The controls that swap sides; empty: every child.
    std::vector<engine::Handle<engine::Node>> rowChildren;

    void Reflect(engine::FieldVisitor& v) override { v.Field("rowChildren", rowChildren); }

    /// True while the row shows its children mirrored.
    bool IsMirrored() const { return mirrored_; }

    static bool IsRightToLeftLanguage(std::string_view languageCode);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Layout {
        engine::Handle<engine::Node> child;
        engine::Vector2 anchorMin, anchorMax, pivot, position;
    };
    void Apply();
    void Mirror(bool mirrored);

    std::vector<Layout> leftToRight_;
    bool mirrored_ = false;
    engine::Event<Orvane::Localization::LocalizationManager::LanguagePtr, bool>::Subscription
        initialized_;
    engine::Event<Orvane::Localization::LocalizationManager::LanguagePtr>::Subscription changed_;
};
