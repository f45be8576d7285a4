// Stored local date-times and review session lists come back from the
// preference store and the configuration record as text: any text must be
// refused or read, never crash, and a date-time read back must write and read
// again to the same instant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "profile/AppSettings.h"
#include "profile/LocalDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto instant = LocalDateTime::Parse(text)) {
        if (LocalDateTime::Parse(LocalDateTime::ToText(*instant)) != instant) std::abort();
    }
    ParseSessionList(text, "fuzz");
    return 0;
}
