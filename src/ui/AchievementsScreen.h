#pragma once
// The achievements screen, reached from home: every achievement of the game with its icon,
// name, description and progress, a page at a time (the list is longer than a phone's
// screen and the shell has no scrolling). Rows are copies of a template, refilled each time
// the screen opens; a completed one shows its check mark, an open one its progress bar. In a
// right-to-left language each row reads from the right and its bar fills from the right.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class AchievementsScreen : public engine::Component {
public:
    engine::Handle<engine::Node> rowTemplate;
    /// Parent of the rows.
    engine::Handle<engine::Node> content;
    engine::Handle<engine::Text> txtPage;
    engine::Handle<engine::Text> txtSummary;
    engine::Handle<engine::Node> previousButton;
    engine::Handle<engine::Node> nextButton;
    int rowsPerPage = 8;
    /// Distance between the tops of two rows, in canvas units.
    float rowSpacing = 172;

    void Reflect(engine::FieldVisitor& v) override;

    void OnCloseButton();
    void OnNextPage();
    void OnPreviousPage();

    int Page() const { return page_; }
    int PageCount() const;
    /// Progress of the achievement `id` as the screen shows it: 0 to 100.
    static int ShownProgress(const std::string& id);

protected:
    void OnEnable() override;

private:
    void ShowPage();
    void FillRow(engine::Node& row, std::size_t index, bool rightToLeft);

    int page_ = 0;
};
