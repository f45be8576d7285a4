#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool audio = false;
    std::string dataDir;
    std::string contentDir;
    std::optional<std::uint64_t> seed;
    std::string script;
    std::string screenshot;
    std::string dumpScene;
    double quitAfter = -1;
    long long frames = -1;
    int windowWidth = 540;
    int windowHeight = 960;
    /// False when the size is the default, which then shrinks to fit the display.
    bool windowGiven = false;
    std::string logLevel = "info";
    std::string mode;
    int autoplay = 0;
    bool frameStats = false;
    /// A language code that wins over the stored choice for this run.
    std::string language;
    /// Window pixels kept clear at the left, top, right and bottom edges, as a
    /// notched phone would; empty for none.
    std::vector<int> safeAreaInsets;
    /// The player's text size: every label's font size times this (1 to 2).
    double textScale = 1.0;
    /// No network call of any kind in this run (remote configuration, network time, pings).
    bool offline = false;
    /// The reminder-only run: show this kept reminder of the data folder and exit (0: a game).
    int showReminder = 0;
    /// A support export to import into the data folder, after which the program ends.
    std::string importFile;

    /// Parses argv; returns an exit code when the program should stop at once
    /// (--help, --version, a bad option), else empty.
    std::optional<int> Parse(int argc, char** argv);
};
