/*
 * Declares the options with CLI11, runs the parse and fills the fields of CommandLine. Options
 * write straight into their field, except that the seed and the window size land in local text
 * first and become numbers after the parse has accepted them. The check functions follow CLI11's
 * convention: an empty string accepts the value, any other text refuses it. Parse gives back an
 * exit code when the run should end there and nullopt when it should go on.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/ExitCode.h"

namespace {

// A window larger than this per side is no screen we can show (and its frame
// buffer alone would take gigabytes).
constexpr long long kMaxWindowSide = 8192;
// The refusal message of --quit-after spells this bound out as 1000000, so the two have to change
// together.
constexpr double kMaxQuitAfterSeconds = 1e6;
constexpr long long kMaxFrames = 1000000000;
constexpr int kMaxAutoplayGames = 1000000;

/// Digits only, within `high`; the whole text must be the number.
template <class T>
bool ParseWhole(std::string_view text, T low, T high, T& out) {
    // from_chars would take a leading minus for a signed T, so signs are refused here for every
    // type alike. The empty test comes first because front() needs a character.
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for T sets ec, and an early end means something followed the digits:
    // "12a" stops at the a. A refused text leaves out as it was.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

std::string CheckWindow(const std::string& text) {
    const auto x = text.find('x');
    long long w = 0, h = 0;
    // Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" leaves "2x3" for the
    // height and is refused. The npos test has to come first, since x + 1 would wrap to 0.
    if (x == std::string::npos ||
        !ParseWhole<long long>(std::string_view(text).substr(0, x), 1, kMaxWindowSide, w) ||
        !ParseWhole<long long>(std::string_view(text).substr(x + 1), 1, kMaxWindowSide, h))
        return "expected WxH with each side 1 to " + std::to_string(kMaxWindowSide) +
               " pixels, e.g. 540x960";
    return {};
}

std::string CheckSeed(const std::string& text) {
    std::uint64_t seed = 0;
    // The bounds span the whole type, so a seed that is too large already fails in from_chars.
    if (!ParseWhole<std::uint64_t>(text, 0, UINT64_MAX, seed))
        return "expected a whole number from 0 to 18446744073709551615";
    return {};
}

/// An output file whose folder exists, so the run's work is not lost at exit.
std::string CheckOutputFile(const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path path(text);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "is a folder, not a file";
    // A bare name such as shot.png has an empty parent path, which means the working directory.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
    return {};
}

}  // namespace

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App cli{
        "Tessivo: drag shapes onto the board, fill rows, columns and boxes to clear them."};
    cli.set_version_flag("--version", std::string("tessivo ") + TESSIVO_VERSION);
    cli.add_flag("--headless", headless,
                 "No window and no sound; a 60 Hz clock stepped as fast as possible");
    cli.add_flag("--audio", audio,
                 "Open the sound device even when headless (SDL_AUDIODRIVER=disk records it)");
    cli.add_option("--data-dir", dataDir, "Folder of the persistent data (preferences, saves)");
    cli.add_option("--content-dir", contentDir, "The content folder")
        ->check(CLI::ExistingDirectory);
    std::string seedText;
    cli.add_option("--seed", seedText, "Seed of every random choice (0 to 2^64-1)")
        ->check(CheckSeed);
    cli.add_option("--script", script, "Timed input, one command a line (see README)")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", screenshot, "Write the last frame as PNG at exit")
        ->check(CheckOutputFile);
    cli.add_option("--dump-scene", dumpScene, "Write the node tree as JSON at exit")
        ->check(CheckOutputFile);
    cli.add_option("--quit-after", quitAfter, "Quit after this many seconds of game time")
        ->check([](const std::string& v) {
            // Text after the number, as in "5s", is refused. NaN fails s >= 0 and infinity fails
            // the upper bound. A negative value cannot be typed, so the default of -1 still means
            // that the option is absent.
            double s = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            return ec == std::errc() && end == v.data() + v.size() && s >= 0 &&
                           s <= kMaxQuitAfterSeconds
                       ? std::string()
                       : "expected seconds from 0 to 1000000";
        });
    cli.add_option("--frames", frames, "Quit after this many frames")
        ->check(CLI::Range(1LL, kMaxFrames));
    std::string window = "540x960";
    auto* windowOption =
        cli.add_option("--window", window, "Window size WxH in pixels (each side at most 8192)")
            ->check(CheckWindow);
    // Both warn and warning pass and the text is stored as typed, so the reader of logLevel has to
    // know both.
    cli.add_option("--log-level", logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "warn", "error", "off"}));
    cli.add_option("--mode", mode, "Start a game at once")
        ->check(CLI::IsMember({"Mode_6X6", "Mode_8X8", "Mode_9X9", "Mode_12X12"}));
    cli.add_option("--autoplay", autoplay,
                   "Play this many games with a simple bot and print a summary")
        ->check(CLI::Range(0, kMaxAutoplayGames));
    cli.add_flag("--frame-stats", frameStats,
                 "Print the CPU time per frame (p50, p99, max) and the frames drawn, per script "
                 "phase, at exit");
    cli.add_option("--lang", language,
                   "Show this language (a code such as EN, FR, HI) for this run only");
    // One argument such as 0,24,0,0 is split at the commas into four entries, each checked on its
    // own.
    cli.add_option("--safe-area", safeAreaInsets,
                   "Keep L,T,R,B window pixels clear at the edges, as a notched display does")
        ->delimiter(',')
        ->expected(4)
        ->check(CLI::Range(0, static_cast<int>(kMaxWindowSide)));
    cli.add_option("--text-scale", textScale,
                   "Draw every text this many times its size (1.0 to 2.0), as a phone's large "
                   "text setting does")
        ->check(CLI::Range(1.0, 2.0));
    cli.add_flag("--offline", offline,
                 "Make no network call in this run: the start-up goes the offline way at once");
    // Ids start at 1 because showReminder uses 0 for a normal game.
    cli.add_option("--show-reminder", showReminder,
                   "Show the kept reminder with this id and exit (how the desktop's scheduler "
                   "shows reminders while the game is closed)")
        ->check(CLI::Range(1, INT32_MAX));
    cli.add_option("--import", importFile,
                   "Restore a support export (its preferences and save files) into the data "
                   "folder, then end")
        ->check(CLI::ExistingFile);
    // Refused values arrive as a ParseError, and so do --help and --version.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end with 0; every refusal with the one usage code.
        return cli.exit(e) == 0 ? kExitOk : kExitUsage;
    }
    std::uint64_t seedValue = 0;
    // Without --seed the field stays unset, which keeps "no seed" apart from seed 0.
    if (!seedText.empty() && ParseWhole<std::uint64_t>(seedText, 0, UINT64_MAX, seedValue))
        seed = seedValue;
    // Counts the option's presence, so typing the default size also sets it.
    windowGiven = static_cast<bool>(*windowOption);
    const auto x = window.find('x');
    long long w = 0, h = 0;
    // The text is the default or has passed CheckWindow, so both calls succeed and their results
    // need no test. Each side is at most 8192, so the casts to int lose nothing.
    ParseWhole<long long>(std::string_view(window).substr(0, x), 1, kMaxWindowSide, w);
    ParseWhole<long long>(std::string_view(window).substr(x + 1), 1, kMaxWindowSide, h);
    windowWidth = static_cast<int>(w);
    windowHeight = static_cast<int>(h);
    return std::nullopt;
}
