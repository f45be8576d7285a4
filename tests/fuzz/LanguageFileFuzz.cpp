// Language files arrive from content bundles that may be downloaded: any
// bytes must give either tags or an error naming the file and a line.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localization/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Localization::LanguageFileResult result =
        Localization::LanguageFile::Parse(text, "strings-XX");
    if (!result.Ok() && (!result.tags.empty() || !result.error.starts_with("strings-XX:")))
        std::abort();
    return 0;
}
