#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <regex>

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App cli{
        "Tessivo: drag shapes onto the board, fill rows, columns and boxes to clear them."};
    cli.set_version_flag("--version", std::string("tessivo ") + TESSIVO_VERSION);
    cli.add_flag("--headless", headless,
                 "No window and no sound; a 60 Hz clock stepped as fast as possible");
    cli.add_flag("--audio", audio,
                 "Open the sound device even when headless (SDL_AUDIODRIVER=disk records it)");
    cli.add_option("--data-dir", dataDir, "Folder of the persistent data (preferences, saves)");
    cli.add_option("--content-dir", contentDir, "The content folder");
    std::uint64_t seedValue = 0;
    auto* seedOption = cli.add_option("--seed", seedValue, "Seed of every random choice");
    cli.add_option("--script", script, "Timed input, one command a line (see README)");
    cli.add_option("--screenshot", screenshot, "Write the last frame as PNG at exit");
    cli.add_option("--dump-scene", dumpScene, "Write the node tree as JSON at exit");
    cli.add_option("--quit-after", quitAfter, "Quit after this many seconds of game time");
    cli.add_option("--frames", frames, "Quit after this many frames");
    std::string window = "540x960";
    cli.add_option("--window", window, "Window size WxH in pixels")
        ->check([](const std::string& v) {
            return std::regex_match(v, std::regex("[1-9][0-9]*x[1-9][0-9]*"))
                       ? std::string()
                       : "expected WxH, e.g. 540x960";
        });
    cli.add_option("--log-level", logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "warn", "error", "off"}));
    cli.add_option("--mode", mode, "Start a game at once")
        ->check(CLI::IsMember({"Mode_6X6", "Mode_8X8", "Mode_9X9", "Mode_12X12"}));
    cli.add_option("--autoplay", autoplay,
                   "Play this many games with a simple bot and print a summary")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--frame-stats", frameStats,
                 "Print the CPU time per frame (p50, p99, max) and the frames drawn, per script "
                 "phase, at exit");
    cli.add_option("--lang", language,
                   "Show this language (a code such as EN, FR, HI) for this run only");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOption) seed = seedValue;
    const auto x = window.find('x');
    windowWidth = std::stoi(window.substr(0, x));
    windowHeight = std::stoi(window.substr(x + 1));
    return std::nullopt;
}
