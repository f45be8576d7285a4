// Text components of both families: when they rewrite, the missing-tag rule,
// format values, tag recovery from a new text, random tags, Hindi and fonts,
// and the language lists.
#include <gtest/gtest.h>

#include <set>

#include "LocalizationFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "localization/LanguageSelection.h"
#include "localization/LocalizedTextBase.h"
#include "localization/orvane/LangaugeSelection.h"
#include "localization/orvane/LocalizationExtentions.h"
#include "localization/orvane/LocalizedTextFormatted.h"
#include "persistence/ZoltPrefs.h"

namespace {

using Localization::LocalizationManager;
using GameManager = Orvane::Localization::LocalizationManager;

// Builds labels of either family for the tests. The tag sits in a nested localization object in
// one family and directly on the component in the other, and the two SetTag overloads hide that
// difference.
class LocalizedTextTest : public testsupport::LocalizationTest {
protected:
    template <class T>
    T* Label(const std::string& text, const std::string& tag) {
        // The node stays inactive until its text and tag are set, so the component is first
        // activated with both in place. Adding it to an active node would let it start with an
        // empty tag.
        engine::Node* node = engine::Node::Create("Label");
        node->SetActive(false);
        node->AddComponent<engine::Text>()->text = text;
        T* c = node->AddComponent<T>();
        SetTag(*c, tag);
        node->SetActive(true);
        return c;
    }
    // Label picks the overload from T at compile time, so a component that converts to neither
    // parameter type does not compile.
    static void SetTag(Localization::LocalizedTextBase& c, const std::string& tag) {
        c.localization.txtTag = tag;
    }
    static void SetTag(Orvane::Localization::LocalizedText& c, const std::string& tag) {
        c.txtTag = tag;
    }
    // Reads the text beside the component on the same node, which Label adds before the component
    // itself.
    static std::string Shown(const engine::Component* c) {
        return c->GetComponent<engine::Text>()->text;
    }
};

TEST_F(LocalizedTextTest, NothingIsRewrittenBeforeALanguageIsApplied) {
    auto* framework = Label<Localization::LocalizedText>("Yes", "txtYes");
    auto* game = Label<Orvane::Localization::LocalizedText>("Yes", "txtYes");
    // The two managers remember the language in different stores under different keys. French is
    // saved because the English translation equals the built-in "Yes", and a rewrite to it could
    // not be seen.
    ZoltPrefs::SetString("currentLanguage", "FR");
    engine::PlayerPrefs::SetString("currentLang", "FR");
    auto* fm = engine::Node::Create("L")->AddComponent<LocalizationManager>();
    fm->localizationSettings = FrameworkSettings({kEnglish, kFrench});
    auto* gm = engine::Node::Create("G")->AddComponent<GameManager>();
    gm->localizationSettings = GameSettings({kEnglish, kFrench});
    // At 0.05 seconds neither manager has applied its language. The next run brings the total to
    // 0.12 seconds, by which time both have.
    RunFor(0.05);
    EXPECT_EQ(Shown(framework), "Yes");
    EXPECT_EQ(Shown(game), "Yes");
    RunFor(0.07);
    EXPECT_EQ(Shown(framework), "Oui") << "the initialized event localizes";
    EXPECT_EQ(Shown(game), "Oui");
    // Index 0 is English, following the order of the settings above. No frame runs before the
    // checks, so a switch has to rewrite the labels during the call.
    fm->SetLocalizedLanguage(fm->allLocalizedLanaguages[0]);
    gm->SetLocalizedLanguage(gm->allLocalizedLanaguages[0]);
    EXPECT_EQ(Shown(framework), "Yes");
    EXPECT_EQ(Shown(game), "Yes");
}

TEST_F(LocalizedTextTest, AMissingTagKeepsTheFrameworkTextWithOneWarningAndBlanksAGameText) {
    StartFramework(FrameworkSettings({kEnglish}));
    StartGame(GameSettings({kEnglish}));
    // Dropping the start-up lines leaves only what the two labels log for the counts below.
    logs.Clear();
    auto* framework = Label<Localization::LocalizedText>("Built in", "txtMissing");
    auto* game = Label<Orvane::Localization::LocalizedText>("Built in", "txtMissing");
    EXPECT_EQ(Shown(framework), "Built in");
    // The message ends with the node's name, and both labels sit on nodes called "Label". A count
    // of one therefore also shows that the game label added no such line.
    EXPECT_EQ(logs.Count("Localization - Key txtMissing is null - Label"), 1);
    EXPECT_EQ(Shown(game), "");
    engine::Text* plain = engine::Node::Create("Plain")->AddComponent<engine::Text>();
    plain->text = "kept";
    // The extension call works on a bare text without a localized component. Unlike the game
    // component, it leaves the text as it was when the tag is missing.
    Orvane::Localization::LocalizationExtentions::SetTextWithTag(*plain, "txtMissing");
    EXPECT_EQ(plain->text, "kept");
    EXPECT_EQ(logs.Count("Localization - Key txtMissing is null - Plain"), 1);
}

TEST_F(LocalizedTextTest, FormatValuesFillThePlaceholders) {
    StartFramework(FrameworkSettings({kEnglish, kFrench}, false));
    auto& game = StartGame(GameSettings({kEnglish, kFrench}, false));
    auto* framework = Label<Localization::LocalizedText>("Score: 0", "txtScore");
    // Setting the values rewrites the text at once, with no refresh or frame in between.
    framework->SetFormatValues({"1,250"});
    EXPECT_EQ(Shown(framework), "Score: 1,250");

    engine::Node* node = engine::Node::Create("Formatted");
    node->SetActive(false);
    node->AddComponent<engine::Text>();
    auto* formatted = node->AddComponent<Orvane::Localization::LocalizedTextFormatted>();
    formatted->txtTag = "txtScore";
    // Only the second value is set. Empty values are skipped before the placeholders are numbered,
    // so "7" fills {0} even though it sits in formattedValue2.
    formatted->formattedValue2 = "7";
    node->SetActive(true);
    EXPECT_EQ(Shown(formatted), "Score: 7") << "the one value given takes {0}";
    // A switch formats the new translation with the same value. The French text has a space before
    // its colon, which tells the two results apart.
    game.SetLocalizedLanguage(game.allLocalizedLanaguages[1]);
    EXPECT_EQ(Shown(formatted), "Score : 7");

    engine::Text* plain = engine::Node::Create("Plain")->AddComponent<engine::Text>();
    // The number is formatted in the language current at the time of the call, which is French
    // after the switch above.
    Orvane::Localization::LocalizationExtentions::SetFormattedTextWithTag(*plain, "txtScore", 42);
    EXPECT_EQ(plain->text, "Score : 42");
}

TEST_F(LocalizedTextTest, ANewTextStandingForAnotherTagSwitchesToItsTranslation) {
    auto french = kFrench;
    // The entry goes into a copy, so the shared French keeps its tags for the other tests.
    french.entries += "<string name=\"txtNo\" text=\"Non\"/>";
    ZoltPrefs::SetString("currentLanguage", "FR");
    StartFramework(FrameworkSettings({kEnglish, french}));
    auto* c = Label<Localization::LocalizedText>("Yes", "txtYes");
    // The entry ties the tag txtNo to the built-in text "No". WriteText compares a new text with
    // such entries, not with the translation on screen.
    c->localization.additionalTags.push_back({"txtNo", "No", false});
    EXPECT_EQ(Shown(c), "Oui");
    // "No" matches the additional entry, so the tag changes from txtYes to txtNo and the label
    // shows that tag's French text, "Non".
    c->WriteText("No");
    EXPECT_EQ(c->localization.txtTag, "txtNo");
    EXPECT_EQ(Shown(c), "Non");
    // This text matches no entry. Had the tag stayed txtNo, its translation would have replaced
    // the new text.
    c->WriteText("Something else");
    EXPECT_EQ(c->localization.txtTag, "skipTranslation") << "an unknown text is left alone";
    EXPECT_EQ(Shown(c), "Something else");
}

TEST_F(LocalizedTextTest, RandomTagsArePickedAmongOnEveryRefresh) {
    StartFramework(FrameworkSettings({{"English", "EN",
                                       "<string name=\"a\" text=\"A\"/><string name=\"b\" "
                                       "text=\"B\"/><string name=\"c\" text=\"C\"/>"}}));
    auto* c = Label<Localization::LocalizedText>("?", "a");
    c->localization.randomTxtTags = {"a", "b", "c"};
    std::set<std::string> shown;
    // With even picks, the chance that 60 refreshes miss one given letter is (2/3)^60, about 3 in
    // 100 billion, so the test does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        c->localization.LocalizeContent();
        shown.insert(Shown(c));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(LocalizedTextTest, HindiUsesTheHindiFontAndIsCorrectedOnlyForARendererThatDoesNotShape) {
    const std::string word = "\u0915\u093F";  // "कि": consonant, then vowel sign I
    const testsupport::LanguageSpec hindi{"Hindi", "HI",
                                          "<string name=\"w\" text=\"" + word + "\"/>"};
    const testsupport::LanguageSpec english{"English", "EN", "<string name=\"w\" text=\"word\"/>"};
    auto& m = StartFramework(FrameworkSettings({english, hindi}, false));
    auto* c = Label<Localization::LocalizedText>("word", "w");
    // Remembered before the switch, because Hindi replaces the label's font and the end of the
    // test expects this one back.
    const std::string ownFont = c->label->font;
    m.SetLocalizedLanguage(m.allLocalizedLanaguages[1]);
    EXPECT_EQ(Shown(c), word) << "a shaping renderer gets the text as written";
    EXPECT_EQ(c->label->font, m.siddhanta);
    // Changing the flag rewrites nothing by itself, so the label is refreshed by hand. The vowel
    // sign is drawn to the left of its consonant, and a renderer that draws code points in stored
    // order needs it stored first.
    Backend().shapesComplexScripts = false;
    c->localization.LocalizeContent();
    EXPECT_EQ(Shown(c), "\u093F\u0915");
    // Neither the Hindi font nor the reordering may stick to the label once another language is
    // chosen.
    m.SetLocalizedLanguage(m.allLocalizedLanaguages[0]);
    EXPECT_EQ(Shown(c), "word");
    EXPECT_EQ(c->label->font, ownFont);
}

TEST_F(LocalizedTextTest, ALanguageWithoutBoldDropsBoldAndTheNextRestoresIt) {
    auto noBold = kFrench;
    auto settings = FrameworkSettings({kEnglish, noBold}, false);
    // The flag and the font belong to the language at index 1, French. The label's own font and
    // weight are set separately below.
    settings.localizedLanguages[1].disableBoldText = true;
    settings.localizedLanguages[1].fontAsset = "Noto Serif";
    auto& m = StartFramework(settings);
    engine::Node* node = engine::Node::Create("Mesh");
    node->SetActive(false);
    auto* text = node->AddComponent<engine::Text>();
    // Set before the node becomes active, so the component can note the label's own weight and
    // font before a language changes them.
    text->bold = true;
    text->font = "Noto Sans";
    node->AddComponent<Localization::LocalizedTMPro>()->localization.txtTag = "txtYes";
    node->SetActive(true);
    m.SetLocalizedLanguage(m.allLocalizedLanaguages[1]);
    EXPECT_FALSE(text->bold);
    EXPECT_EQ(text->font, "Noto Serif");
    // The label's own bold and font must come back here, not those of the language shown last.
    m.SetLocalizedLanguage(m.allLocalizedLanaguages[0]);
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->font, "Noto Sans");
}

TEST_F(LocalizedTextTest, TheGameLanguageListMarksTheCurrentLanguageAndSwitchesOnPress) {
    auto& m = StartGame(GameSettings({kEnglish, kGerman, kFrench}, false));
    // The list makes one copy of this node per language. The template stays inactive so that it is
    // not itself shown as an entry.
    engine::Node* buttonTemplate = engine::Node::Create("Template");
    buttonTemplate->SetActive(false);
    engine::Node* name = engine::Node::Create("Name", buttonTemplate);
    name->AddComponent<engine::Text>();
    engine::Node* check = engine::Node::Create("Check", buttonTemplate);
    auto* button = buttonTemplate->AddComponent<Orvane::Localization::LanguageButton>();
    button->txtLangaugeName = name->GetComponent<engine::Text>();
    button->imgCheckMark = check->AddComponent<engine::Image>();
    engine::Node* panel = engine::Node::Create("Panel");
    engine::Node* content = engine::Node::Create("List", panel);
    auto* list = panel->AddComponent<Orvane::Localization::LangaugeSelection>();
    list->languageButtonTemplate = buttonTemplate;
    list->languageListContent = content;
    Frame();
    ASSERT_EQ(content->ChildCount(), 3);
    // Writes the list as one string with a star after the active language, so one comparison
    // checks the order, the names and the mark. The names come from the nodes, which the list
    // names after their languages.
    const auto marks = [&] {
        std::string s;
        for (int i = 0; i < content->ChildCount(); ++i) {
            auto* b = content->GetChild(i)->GetComponent<Orvane::Localization::LanguageButton>();
            s += b->GetNode()->name + (b->isActiveLangauge ? "* " : " ");
        }
        return s;
    };
    EXPECT_EQ(marks(), "English* German French ");
    auto* french = content->GetChild(2)->GetComponent<Orvane::Localization::LanguageButton>();
    EXPECT_EQ(french->txtLangaugeName->text, "French");
    int changes = 0;
    auto sub = GameManager::OnLanguageChangedEvent.Subscribe(
        [&](const GameManager::LanguagePtr&) { ++changes; });
    content->GetChild(0)->GetComponent<Orvane::Localization::LanguageButton>()->OnPressed();
    EXPECT_EQ(changes, 0) << "pressing the active language does nothing";
    // The 0.3 seconds outlast the gate's 0.25, within which the press on French would not count.
    RunFor(0.3);  // the input gate's quarter second
    french->OnPressed();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m.currentLanaguage->languageCode, "FR");
    EXPECT_EQ(marks(), "English German French* ");
    // The flag and the check mark image are separate states, so the image of the language left
    // behind is checked as well.
    EXPECT_FALSE(content->GetChild(0)
                     ->GetComponent<Orvane::Localization::LanguageButton>()
                     ->imgCheckMark->Enabled());
}

}  // namespace

namespace {

class LanguageListTest : public testsupport::LocalizationTest {};

TEST_F(LanguageListTest, AListShownBeforeItsManagerHasALanguageIsBuiltOnceItHasOne) {
    const testsupport::LanguageSpec hindi{"Hindi", "HI", "<string name=\"a\" text=\"b\"/>"};
    engine::Node* buttonTemplate = engine::Node::Create("Template");
    buttonTemplate->SetActive(false);
    buttonTemplate->transform.SetSizeDelta({800, 100});
    engine::Node* name = engine::Node::Create("Name", buttonTemplate);
    auto* button = buttonTemplate->AddComponent<Localization::LanguageButton>();
    button->txtLangaugeName = name->AddComponent<engine::Text>();
    engine::Node* panel = engine::Node::Create("Panel");
    engine::Node* content = engine::Node::Create("List", panel);
    auto* list = panel->AddComponent<Localization::LanguageSelection>();
    list->languageButtonTemplate = buttonTemplate;
    list->languageListContent = content;
    // The manager is created after the list, so the list finds no language when it starts and has
    // to build itself later.
    auto* m = engine::Node::Create("L")->AddComponent<Localization::LocalizationManager>();
    m->localizationSettings = FrameworkSettings({kEnglish, hindi}, false);
    Frame();
    EXPECT_EQ(content->ChildCount(), 0) << "no language yet";
    RunFor(0.12);
    ASSERT_EQ(content->ChildCount(), 2);
    // The second row lies one button height plus a tenth of it down: -(100 + 10) = -110. The
    // height comes from the template's size.
    EXPECT_EQ(content->GetChild(1)->transform.AnchoredPosition().y, -110.0f)
        << "stacked a tenth of a button apart";
    auto* second = content->GetChild(1)->GetComponent<Localization::LanguageButton>();
    EXPECT_EQ(second->txtLangaugeName->text, "Hindi");
    EXPECT_FALSE(second->isActiveLangauge);
    // No frame runs between the press and the checks, so the language and the mark both change
    // during the call.
    second->OnPressed();
    EXPECT_EQ(m->currentLanaguage->languageCode, "HI");
    EXPECT_TRUE(second->isActiveLangauge);
}

}  // namespace
