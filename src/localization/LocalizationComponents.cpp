/*
 * Puts the localization components into the component registry under the names content uses, and
 * binds the handlers of the language lists and their buttons. The framework's and the game's
 * classes are registered side by side, so a class name found in both families needs a different
 * key in each.
 */
#include "localization/LocalizationComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "localization/LanguageSelection.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedTextBase.h"
#include "localization/orvane/LangaugeSelection.h"
#include "localization/orvane/LocalizationManager.h"
#include "localization/orvane/LocalizedTextFormatted.h"

void RegisterLocalizationComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<Localization::LocalizationManager>("Localization.LocalizationManager");
    r.Register<Localization::LocalizedText>("Localization.LocalizedText");
    r.Register<Localization::LocalizedTMPro>("Localization.LocalizedTMPro");
    r.Register<Localization::LocalizedTextMesh>("LocalizedTextMesh");
    r.Register<Localization::IgnoreLocalization>("IgnoreLocalization");
    r.Register<Localization::NotYetLocalized>("NotYetLocalized");
    // The handler string, not the C++ method name, is what gets registered, so renaming the method
    // should leave the string as it is.
    r.Register<Localization::LanguageSelection>("LanguageSelection")
        .Handler("Close", &Localization::LanguageSelection::Close);
    r.Register<Localization::LanguageButton>("LanguageButton")
        .Handler("OnPressed", &Localization::LanguageButton::OnPressed);

    namespace O = Orvane::Localization;
    r.Register<O::LocalizationManager>("Orvane.Localization.LocalizationManager");
    r.Register<O::LocalizedText>("Orvane.Localization.LocalizedText");
    r.Register<O::LocalizedTMPro>("Orvane.Localization.LocalizedTMPro");
    r.Register<O::LocalizedTextFormatted>("LocalizedTextFormatted");
    r.Register<O::LocalizedGameOverBanner>("LocalizedGameOverBanner");
    r.Register<O::LocalizedVersionText>("LocalizedVersionText");
    // The key differs from the framework's LanguageSelection by spelling alone; respelling it
    // would make two classes claim one name.
    r.Register<O::LangaugeSelection>("LangaugeSelection")
        .Handler("Close", &O::LangaugeSelection::Close);
    // The bare key LanguageButton is taken by the framework's class, hence the full name.
    r.Register<O::LanguageButton>("Orvane.Localization.LanguageButton")
        .Handler("OnPressed", &O::LanguageButton::OnPressed);
}
