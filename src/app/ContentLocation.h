#pragma once
// Where the program finds its content. An installed program keeps it beside
// itself, <prefix>/share/tessivo for <prefix>/bin/tessivo, found from the
// running executable so that a prefix moved whole still works; a program run
// from its build folder uses the source tree's content folder it was built
// from; --content-dir wins over both.

#include <filesystem>

struct CommandLine;

class ContentLocation {
public:
    /// The content folder this run uses.
    static std::filesystem::path Of(const CommandLine& options);
    /// The content folder for the executable `program`: the installed folder beside it
    /// when that exists, else `builtWith`.
    static std::filesystem::path Beside(const std::filesystem::path& program,
                                        const std::filesystem::path& builtWith);
    /// The running program's executable with every link resolved; empty when unknown.
    static std::filesystem::path RunningProgram();
};
