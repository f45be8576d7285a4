/*
 * Shows the achievement table one page at a time, as copies of a template row that are rebuilt on
 * each opening and page turn. OnEnable goes back to the first page and runs the manager's unlock
 * check, then ShowPage destroys the old rows, fills new ones through FillRow and sets the page
 * number, summary and arrow buttons. Rows and summary both take their numbers from ShownProgress,
 * so they agree on what counts as done. The arrow handlers check page_ against its limits before
 * they change it, and ShowPage relies on that.
 */
#include "ui/AchievementsScreen.h"

#include <algorithm>

#include "achievements/AchievementManager.h"
#include "core/GameAchievements.h"
#include "core/UIExtentions.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Find.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/InputManager.h"
#include "localization/orvane/LocalizationExtentions.h"
#include "localization/orvane/LocalizationManager.h"
#include "localization/orvane/LocalizedText.h"
#include "profile/UIFeedback.h"
#include "ui/RightToLeftRow.h"

using StandardModules::Social_Platform_Plugin::Scripts::AchievementManager;
using StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement;

namespace {

/// The input gate, then the button feedback; false when the gate is closed.
bool Pressed() {
    InputManager* gate = InputManager::Instance();
    // With no gate in the scene the press is accepted.
    if (gate && !gate->canInput(0.25f, true)) return false;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    return true;
}

bool RightToLeft() {
    using Orvane::Localization::LocalizationManager;
    const LocalizationManager* l = LocalizationManager::ExistingInstance();
    const auto language = l ? l->currentLanaguage : nullptr;
    // Without a manager or a chosen language the rows are laid out left to right.
    return language && RightToLeftRow::IsRightToLeftLanguage(language->languageCode);
}

ZoltAchievement AchievementOf(const GameAchievements::Entry& entry) {
    return {entry.name, {}, entry.id, entry.numerator, entry.denominator};
}

void SetTag(engine::Node& row, const char* child, const std::string& tag) {
    engine::Node* node = row.Find(child);
    // A template without this child is accepted; the text is simply not set.
    if (!node) return;
    if (auto* localized = node->GetComponent<Orvane::Localization::LocalizedText>())
        localized->SetTxtTag(tag);
}

}  // namespace

void AchievementsScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("rowTemplate", rowTemplate);
    v.Field("content", content);
    v.Field("txtPage", txtPage);
    v.Field("txtSummary", txtSummary);
    v.Field("previousButton", previousButton);
    v.Field("nextButton", nextButton);
    v.Field("rowsPerPage", rowsPerPage);
    v.Field("rowSpacing", rowSpacing);
}

int AchievementsScreen::ShownProgress(const std::string& id) {
    const GameAchievements::Entry* entry = GameAchievements::Find(id);
    // An id that is not in the table counts as not started.
    if (!entry) return 0;
    const ZoltAchievement achievement = AchievementOf(*entry);
    // What the service holds counts too: a best score or a daily run that later fell back
    // keeps the achievement it earned.
    const double best = std::max<double>(achievement.GetProgress(),
                                         AchievementManager::GetCachedProgress(achievement));
    // The cast cuts off the fraction, so 99.7 is shown as 99 and nothing counts as done before it
    // reaches the full 100.
    return static_cast<int>(std::clamp(best, 0.0, 100.0));
}

int AchievementsScreen::PageCount() const {
    const int rows = static_cast<int>(GameAchievements::Table().size());
    // A page size of zero or less set in the content is treated as one, which also keeps the
    // division below valid.
    const int perPage = std::max(1, rowsPerPage);
    // Rounds up: 17 rows at 8 a page give (17 + 7) / 8 = 3 pages. An empty table still has one
    // page, so the label reads 1 / 1.
    return std::max(1, (rows + perPage - 1) / perPage);
}

void AchievementsScreen::OnEnable() {
    page_ = 0;
    // Opening the list is a good moment to bring the service up to date.
    AchievementManager::CheckAchievementUnlock();
    ShowPage();
}

void AchievementsScreen::ShowPage() {
    engine::Node* parent = content.Get();
    const engine::Node* prototype = rowTemplate.Get();
    if (!parent || !prototype) {
        engine::Log::Error("[AchievementsScreen] content or rowTemplate is not set");
        return;
    }
    // Every child of content goes, so the template has to live elsewhere or it would be destroyed
    // before it is copied.
    for (const auto& child : parent->Children()) engine::Destroy(child.get());
    const auto& table = GameAchievements::Table();
    const bool rightToLeft = RightToLeft();
    const std::size_t first = static_cast<std::size_t>(page_) * std::max(1, rowsPerPage);
    // The last page may be short: with 17 entries and 8 a page, page_ 2 runs from 16 to 17 and
    // shows one row.
    const std::size_t last = std::min(table.size(), first + std::max(1, rowsPerPage));
    for (std::size_t i = first; i < last; ++i) {
        engine::Node* row = engine::Instantiate(prototype, parent);
        row->name = table[i].id;
        // Counted from the first row of the page, so each page starts at the top. At a spacing of
        // 172 the third row sits at -344.
        row->transform.SetAnchoredPosition({0, -rowSpacing * static_cast<float>(i - first)});
        FillRow(*row, i, rightToLeft);
        // Makes the copy visible even when the template itself is kept inactive.
        row->SetActive(true);
    }
    using Orvane::Localization::LocalizationExtentions;
    if (engine::Text* t = txtPage.Get())
        t->text = std::to_string(page_ + 1) + " / " + std::to_string(PageCount());
    if (engine::Text* t = txtSummary.Get()) {
        // Counts over the whole table, not just the rows on this page.
        const auto done = std::count_if(table.begin(), table.end(), [](const auto& entry) {
            return ShownProgress(entry.id) >= 100;
        });
        LocalizationExtentions::SetFormattedTextWithTag(
            *t, "txtAchievementsSummary", std::to_string(done), std::to_string(table.size()));
    }
    if (engine::Node* b = previousButton.Get()) b->SetActive(page_ > 0);
    if (engine::Node* b = nextButton.Get()) b->SetActive(page_ + 1 < PageCount());
}

void AchievementsScreen::FillRow(engine::Node& row, std::size_t index, bool rightToLeft) {
    // The index is not checked here; ShowPage passes only positions below the table's size.
    const GameAchievements::Entry& entry = GameAchievements::Table()[index];
    const ZoltAchievement achievement = AchievementOf(entry);
    const int progress = ShownProgress(entry.id);
    const bool done = progress >= 100;
    SetTag(row, "Name", achievement.NameTag());
    SetTag(row, "Description", achievement.DescriptionTag());
    if (engine::Node* icon = row.Find("Icon")) {
        if (auto* image = icon->GetComponent<engine::Image>())
            image->sprite = engine::Resources::LoadSprite(entry.icon);
        if (auto* group = icon->GetComponent<engine::CanvasGroup>()) group->alpha = done ? 1 : 0.4f;
    }
    // The bar and the percentage give way to the check mark when the achievement is done, so a row
    // shows one or the other.
    if (engine::Node* bar = row.Find("Bar")) bar->SetActive(!done);
    if (engine::Node* fill = row.Find("Bar/Fill")) {
        if (auto* image = fill->GetComponent<engine::Image>()) {
            image->fillAmount = static_cast<float>(progress) / 100.0f;
            // Origin 1 fills from the right edge and 0 from the left, to match the reading
            // direction.
            image->fillOrigin = rightToLeft ? 1 : 0;
        }
    }
    if (engine::Node* percent = row.Find("Percent")) {
        percent->SetActive(!done);
        if (auto* text = percent->GetComponent<engine::Text>())
            text->text = std::to_string(progress) + "%";
    }
    if (engine::Node* check = row.Find("Done")) check->SetActive(done);
}

void AchievementsScreen::OnNextPage() {
    // The page limit is tested before Pressed, so a press on the last page gives no button
    // feedback and does not reach the input gate.
    if (page_ + 1 >= PageCount() || !Pressed()) return;
    ++page_;
    ShowPage();
}

void AchievementsScreen::OnPreviousPage() {
    // Same order as in OnNextPage: at the first page the press ends here without feedback.
    if (page_ <= 0 || !Pressed()) return;
    --page_;
    ShowPage();
}

void AchievementsScreen::OnCloseButton() {
    if (Pressed()) UIExtentions::Deactivate(GetNode());
}
