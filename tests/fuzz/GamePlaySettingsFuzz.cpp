// The gameplay settings record arrives with the content (and a content
// bundle can replace it): any bytes must give a record that is either
// playable or refused with its bad keys logged, never a crash or a wrapped number.

#include <cstdint>
#include <string_view>

#include "FuzzApplication.h"
#include "core/GamePlaySettings.h"
#include "engine/assets/RecordLoader.h"
#include "engine/assets/Resources.h"
#include "supply/GamePlaySettingsCheck.h"
#include "ui/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzApplication(&RegisterGameComponents);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto doc = engine::Resources::ParseJson(text, "GamePlaySettings.json")) {
        GamePlaySettings settings;
        engine::LoadRecordFrom(*doc, settings, "GamePlaySettings.json");
        (void)GamePlaySettingsCheck::IsPlayable(settings, "GamePlaySettings.json");
    }
    // Shape templates stay cached between inputs: only files of the content folder load,
    // so the cache stays bounded, and reading them again each time would slow the search.
    return 0;
}
