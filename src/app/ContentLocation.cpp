/*
 * Of takes a folder from the options as it stands; otherwise RunningProgram feeds Beside, which
 * probes for the installed folder and falls back to the built-in path.
 */
#include "app/ContentLocation.h"

#include <system_error>

#include "app/CommandLine.h"
#include "engine/core/Log.h"

std::filesystem::path ContentLocation::Of(const CommandLine& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    return Beside(RunningProgram(), TESSIVO_CONTENT_DIR);
}

std::filesystem::path ContentLocation::Beside(const std::filesystem::path& program,
                                              const std::filesystem::path& builtWith) {
    // Joined to an empty path, the relative layout would be looked up from the working directory.
    if (program.empty()) return builtWith;
    // The installed layout, from the folder of programs to the program's data folder.
    const std::filesystem::path installed =
        (program.parent_path() / TESSIVO_CONTENT_FROM_PROGRAM).lexically_normal();
    // With ec a failed lookup counts as false instead of throwing, so the run goes on with
    // builtWith.
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return builtWith;
}

std::filesystem::path ContentLocation::RunningProgram() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        engine::Log::Warningf(
            "cannot tell where the program is ({}); using the content folder "
            "it was built with",
            ec.message());
        return {};
    }
    return program;
}
