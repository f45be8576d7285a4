// frame_cost [--window WxH] [--binary PATH] [--keep DIR] [--windowed]
// Runs the real program through scripted scenes and prints its --frame-stats
// lines: the idle home screen, a five-second drag over a 9x9 board, and the
// clear of a row, a column and a box at once (from a prepared saved game).
// Each scene starts from a data folder of a returning player with no daily
// reward due, so its popup never covers what is measured.
// Headless by default (software renderer, stepped clock); --windowed opens
// the real window instead (e.g. under Xvfb), paced to 60 Hz.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "profile/DailyRewardManager.h"
#include "profile/LocalDateTime.h"
#include "profile/SessionManager.h"

// posix_spawn takes the child's environment as an argument, so passing this one lets the program
// see the same variables as the bench, the display of a windowed run among them.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Args {
    std::string window = "1080x1920";
    std::string binary = TESSIVO_BINARY;
    std::string keep;
    bool windowed = false;
};

// Options that take a value also consume the argument after it. One that comes last with no value
// matches nothing and is ignored, as is an unknown word, so the default stays in force.
Args ParseArgs(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--window") && hasValue)
            args.window = argv[++i];
        else if (!std::strcmp(argv[i], "--binary") && hasValue)
            args.binary = argv[++i];
        else if (!std::strcmp(argv[i], "--keep") && hasValue)
            args.keep = argv[++i];
        else if (!std::strcmp(argv[i], "--windowed"))
            args.windowed = true;
    }
    return args;
}

struct Scene {
    std::string name;
    std::vector<std::string> extraArgs;
    std::string script;
    bool savedClear = false;
    /// When a screenshot "mid.png" is taken, for looking at the frames measured.
    double shotAt = 0;
};

// Row 4, column 4 and the middle box of a 9x9 board full but for their shared
// cell, and a single cell first in the tray: one drop clears all three.
std::string ClearReadyGame() {
    using nlohmann::json;
    // Each grid entry is one board row as nine comma-separated cells. Row 4 and column 4 cover 17
    // cells and the box adds its four corners, 21 in all; leaving out the shared cell (4, 4) gives
    // 20 filled cells.
    json grid = json::array();
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            const bool inBox = r >= 3 && r <= 5 && c >= 3 && c <= 5;
            const bool filled = (r == 4 || c == 4 || inBox) && !(r == 4 && c == 4);
            row += std::string(c ? "," : "") + (filled ? "False-Pink" : "True-GridA");
        }
        grid.push_back(row);
    }
    json shapes = json::array();
    // The order matters: the clear scene's script drags from the same point as the drag scene, and
    // the piece it picks up has to be the single cell that completes all three lines.
    for (const char* name : {"Single", "Bar2H", "Square2"})
        shapes.push_back({{"isAdvanceShape", false}, {"shapeName", name}, {"shapeRotation", 0}});
    return json{{"gridData", grid}, {"currentShapesInfo", shapes}, {"score", 0}, {"blocks", 8}}
        .dump();
}

std::vector<Scene> Scenes() {
    // The times in a script and its shotAt must agree. The clear scene's drag starts at 1 and
    // lasts 0.5, so its measured phase opens at 1.5 as the piece lands, and the picture at 1.62
    // falls inside it. The coordinates are fixed text and do not follow --window.
    return {
        {"home", {}, "at 2 phase idle\nat 7 quit\n", false, 6},
        {"drag",
         {"--mode", "Mode_9X9"},
         "at 1 phase drag\nat 1 drag 190 1590 900 420 5\nat 6.1 phase after\nat 6.5 quit\n",
         false,
         3.5},
        {"clear",
         {"--mode", "Mode_9X9"},
         "at 1 drag 190 1590 540 1050 0.5\nat 1.5 phase clear\nat 3 phase after\nat 3.5 quit\n",
         true,
         1.62},
    };
}

// Starts the program, waits for it to end and returns its exit code, or -1 when it could not be
// started or was ended by a signal. args[0] is used as a path as it stands, with no search through
// PATH.
int Run(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which therefore must stay unchanged until the
    // spawn call returns.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added. Standard output must already be the file here,
    // or standard error would be joined to the bench's own output instead.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A returning player who collected today's reward a day ahead: whichever side of
/// midnight the run starts on, no daily reward popup covers the screens measured.
void SeedNoDailyRewardDue(engine::PreferenceStore& store) {
    store.SetInt(SessionManager::kCurrentSessionCount, 1);
    store.SetInt(DailyRewardManager::kLastRewardDay, 1);
    const auto tomorrow = std::chrono::time_point_cast<LocalDateTime::UtcTime::duration>(
        std::chrono::system_clock::now() + std::chrono::hours{24});
    store.SetString(DailyRewardManager::kLastRewardCollectionDate, LocalDateTime::ToText(tomorrow));
}

// A kept folder may hold earlier results, while a temporary one gets a random suffix so that
// parallel runs do not meet. main removes only the temporary kind.
fs::path FreshFolder(const Args& args) {
    if (!args.keep.empty()) {
        fs::create_directories(args.keep);
        return args.keep;
    }
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("tessivo-frames-" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = ParseArgs(argc, argv);
    const fs::path root = FreshFolder(args);
    int failures = 0;
    for (const Scene& scene : Scenes()) {
        const fs::path dir = root / scene.name;
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ofstream(dir / "scene.script") << scene.script << "at " << scene.shotAt
                                            << " screenshot " << (dir / "mid.png").string() << "\n";
        {
            engine::PreferenceStore store(dir / "data" / "prefs.sqlite");
            SeedNoDailyRewardDue(store);
            if (scene.savedClear) store.SetString("gameProgress_Mode_9X9", ClearReadyGame());
            store.Flush();
            store.WaitForFlushes();
        }
        std::vector<std::string> run = {args.binary,
                                        "--seed",
                                        "7",
                                        "--window",
                                        args.window,
                                        "--data-dir",
                                        (dir / "data").string(),
                                        "--script",
                                        (dir / "scene.script").string(),
                                        "--screenshot",
                                        (dir / "last.png").string(),
                                        "--log-level",
                                        "error",
                                        "--frame-stats",
                                        "--offline"};
        if (!args.windowed) run.push_back("--headless");
        run.insert(run.end(), scene.extraArgs.begin(), scene.extraArgs.end());
        const fs::path output = dir / "output.txt";
        const int code = Run(run, output);
        std::ifstream in(output);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("frame-stats ", 0) == 0)
                std::printf("%s %s %s\n", scene.name.c_str(), args.window.c_str(),
                            line.c_str() + std::strlen("frame-stats "));
        if (code != 0) {
            std::fprintf(stderr, "frame_cost: %s exited with %d (see %s)\n", scene.name.c_str(),
                         code, output.c_str());
            ++failures;
        }
    }
    if (args.keep.empty()) fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
