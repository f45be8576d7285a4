/*
 * Supplies the Show variants for formatted, randomly chosen and version texts; the base class
 * decides when they run, so each rewrites its whole label on every call.
 */
#include "localization/orvane/LocalizedTextFormatted.h"

#include "engine/core/Random.h"
#include "localization/orvane/LocalizationExtentions.h"
#include "platform/DeviceInfo.h"

namespace Orvane::Localization {

void LocalizedTextFormatted::SetValues(std::string value1, std::string value2) {
    formattedValue1 = std::move(value1);
    formattedValue2 = std::move(value2);
    // Values set while inactive are only stored; the next OnEnable shows them.
    if (IsActiveAndEnabled()) Localize();
}

void LocalizedTextFormatted::Show(LocalizationManager& manager, engine::Text& label) {
    label.text = LocalizationExtentions::FormatWith(manager.GetTextWithTag(txtTag).value_or(""),
                                                    formattedValue1, formattedValue2);
}

void LocalizedGameOverBanner::Show(LocalizationManager& manager, engine::Text& label) {
    if (txtTags.empty()) return;
    // The pick is used directly as an index, which relies on Range leaving out its upper bound:
    // three tags give 0, 1 or 2.
    const int pick = engine::Random::Range(0, static_cast<int>(txtTags.size()));
    label.text = manager.GetTextWithTag(txtTags[static_cast<std::size_t>(pick)]).value_or("");
}

void LocalizedVersionText::Show(LocalizationManager& manager, engine::Text& label) {
    label.text = manager.GetTextWithTag(txtTag).value_or("") + " : " +
                 platform::DeviceInfo::Current().ApplicationVersion();
}

}  // namespace Orvane::Localization
