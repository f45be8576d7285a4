// Theme records (the theme list and the shipped fallback theme) are content
// files: any bytes must give a record or a logged refusal, never a crash.

#include <cstdint>
#include <string_view>

#include "FuzzApplication.h"
#include "engine/assets/RecordLoader.h"
#include "engine/assets/Resources.h"
#include "profile/ThemeTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzApplication();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto doc = engine::Resources::ParseJson(text, "UIThemeSettings.json")) {
        UIThemeSettings settings;
        engine::LoadRecordFrom(*doc, settings, "UIThemeSettings.json");
        UITheme theme;
        engine::LoadRecordFrom(*doc, theme, "DefaultTheme.json");
    }
    engine::Resources::ClearCache();
    return 0;
}
