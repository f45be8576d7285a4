#pragma once
// The engine shared by the framework's text components: which tag a label
// shows (set by code, or found from its displayed text among the texts each
// tag stands for), the values its "{0}".."{9}" take (set by code, or taken
// back out of the displayed text), random tags, case and punctuation, and
// when to rewrite: only once the framework manager has applied a language,
// and not while the component is disabled, ignored or a version label.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldVisitor.h"
#include "localization/XMLDatabase.h"

namespace engine {
class Node;
}

namespace Localization {

class LocalizedTextBase;

/// An alternative tag and the source-language text it stands for.
struct Tag {
    std::string tag;
    std::string defaultText;
    bool show = false;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("tag", tag);
        v.Field("defaultText", defaultText);
        v.Field("show", show);
    }
};

class LocalizationBase {
public:
    static constexpr std::string_view kSkipTranslation = "skipTranslation";

    bool LocalizationEnabled = true;
    bool LocalizationIgnored = false;
    bool showLocalization = true;
    std::string lastText;
    std::string txtTag;
    bool TagSetManually = false;
    bool isVersionText = false;
    bool showFormattedValues = false;
    std::vector<std::string> formattedValues;
    bool formatValuesSetManually = false;
    std::vector<std::string> formatSplitters;
    bool showAdditionalTags = false;
    std::vector<Tag> additionalTags;
    bool showExtras = false;
    bool forceUppercase = false;
    bool forceLowercase = false;
    std::string punctuation;
    bool formatOnEnable = false;
    bool alwaysLocalizeOnSet = false;
    bool showRandomTags = false;
    std::vector<std::string> randomTxtTags;
    std::vector<XMLDatabase> additionalDBs;
    /// The owning component and node (set when the component is created).
    LocalizedTextBase* owner = nullptr;
    engine::Node* go = nullptr;
    bool initialized = false;

    void Reflect(engine::FieldVisitor& v);

    /// Once: records the displayed text as the default text of txtTag, then the splitters.
    void Init(std::string_view displayed);
    void SetupFormatSplitters();
    /// Recovers the tag and the format values from a displayed text.
    void GetFormatValue(std::string_view displayed);
    /// Disabled, ignored, or a version label (which it shows instead).
    bool Blocked();
    /// Rewrites the text when the framework manager has applied a language.
    void LocalizeContent();
    void DoLocalize();
    /// Code wrote `text`: find its tag and values, then rewrite.
    void Localize(std::string_view text);
    void AddDatabase(XMLDatabase database);
};

}  // namespace Localization
