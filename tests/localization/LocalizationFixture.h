/*
 * Tests describe languages as LanguageSpec values, turn them into the settings of the framework's
 * or the game's manager, and pass those to a start helper that creates the manager and runs the
 * clock past its initialization. The language is chosen during that run, so the system language,
 * stored codes and override have to be set before the start call. The device and the override are
 * shared by the whole process, which is why the fixture resets both before and after each test.
 */
#pragma once
// A running application with the localization components registered, a
// device whose system language the test chooses, and small language
// settings written inline (one XML text per language).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "localization/LanguageChoice.h"
#include "localization/LocalizationComponents.h"
#include "localization/LocalizationManager.h"
#include "localization/orvane/LocalizationManager.h"
#include "platform/DeviceInfo.h"
#include "support/EngineFixture.h"

namespace testsupport {

// The language is fixed at construction, so a test changes it by installing another device through
// SetSystemLanguage.
class FakeDevice : public platform::DeviceInfo {
public:
    explicit FakeDevice(std::string language) : language_(std::move(language)) {}
    std::string SystemLanguage() const override { return language_; }
    std::string ApplicationVersion() const override { return "2.3.4"; }

private:
    std::string language_;
};

/// One language: name, code and its General file's entries as XML.
struct LanguageSpec {
    std::string name;
    std::string code;
    // This goes into the XML as it stands, so special characters must already be escaped here.
    std::string entries;
    bool enabled = true;
};

inline std::string LanguageXml(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>\n" + entries + "</strings>\n";
}

class LocalizationTest : public EngineTest {
protected:
    LocalizationTest() {
        RegisterLocalizationComponents();
        // "Unknown" matches none of the sample languages, so a test that sets nothing gets the
        // default language and does not depend on the machine it runs on.
        SetSystemLanguage("Unknown");
        Localization::LanguageOverride::code.clear();
    }
    ~LocalizationTest() override {
        platform::DeviceInfo::SetCurrent(nullptr);
        Localization::LanguageOverride::code.clear();
    }

    void SetSystemLanguage(std::string name) {
        platform::DeviceInfo::SetCurrent(std::make_unique<FakeDevice>(std::move(name)));
    }

    // Both managers have their own LocalizedLanguage type with the same field names, odd spellings
    // included, so one body fills either. A field renamed in only one of them stops this from
    // compiling.
    template <class Language>
    static Language Make(const LanguageSpec& spec) {
        Language l;
        l.languageName = spec.name;
        l.languageCode = spec.code;
        l.langaugeDisplayName = spec.name;
        l.isLanguageEnabled = spec.enabled;
        // The asset name is what parse errors start with: code FR gives messages beginning
        // "strings-FR:".
        l.localizedTextFile =
            Localization::TextAsset::From("strings-" + spec.code, LanguageXml(spec.entries));
        return l;
    }

    // The default language is an index into specs, so the order of the list matters: 0 makes the
    // first one the default.
    static Localization::LocalizationSettings FrameworkSettings(
        const std::vector<LanguageSpec>& specs, bool followSystem = true, int defaultLanguage = 0) {
        Localization::LocalizationSettings s;
        for (const LanguageSpec& spec : specs)
            s.localizedLanguages.push_back(Make<Localization::LocalizedLanguage>(spec));
        s.localizeToSystemDetectedLanguage = followSystem;
        s.defaultLanguage = defaultLanguage;
        return s;
    }

    static Orvane::Localization::OrvaneLocalizationSettings GameSettings(
        const std::vector<LanguageSpec>& specs, bool followSystem = true) {
        Orvane::Localization::OrvaneLocalizationSettings s;
        for (const LanguageSpec& spec : specs)
            s.localizedLanguages.push_back(Make<Orvane::Localization::LocalizedLanguage>(spec));
        s.localizeToSystemDetectedLanguage = followSystem;
        return s;
    }

    /// The framework manager on a fresh node with these settings, initialized (0.1 s later).
    Localization::LocalizationManager& StartFramework(Localization::LocalizationSettings settings) {
        auto* m =
            engine::Node::Create("Localization")->AddComponent<Localization::LocalizationManager>();
        // The settings are assigned after the component exists. This works because initialization
        // waits 0.1 s, so no time may run between the two steps.
        m->localizationSettings = std::move(settings);
        RunFor(0.12);
        return *m;
    }

    Orvane::Localization::LocalizationManager& StartGame(
        Orvane::Localization::OrvaneLocalizationSettings settings) {
        auto* m = engine::Node::Create("GameLocalization")
                      ->AddComponent<Orvane::Localization::LocalizationManager>();
        m->localizationSettings = std::move(settings);
        // As for the framework manager, 0.12 s is just past the 0.1 s delay, so the returned
        // manager has already chosen its language.
        RunFor(0.12);
        return *m;
    }

    // The sample languages share the same two tags with different texts, so the text a lookup
    // returns shows which language was loaded.
    static inline const LanguageSpec kEnglish{"English", "EN",
                                              "<string name=\"txtYes\" text=\"Yes\"/>"
                                              "<string name=\"txtScore\" text=\"Score: {0}\"/>"};
    static inline const LanguageSpec kFrench{"French", "FR",
                                             "<string name=\"txtYes\" text=\"Oui\"/>"
                                             "<string name=\"txtScore\" text=\"Score : {0}\"/>"};
    static inline const LanguageSpec kGerman{"German", "DE",
                                             "<string name=\"txtYes\" text=\"Ja\"/>"
                                             "<string name=\"txtScore\" text=\"Punkte: {0}\"/>"};
};

}  // namespace testsupport
