// fittable_compare --boards N [--seed S[,S...]] [--worst K] [--deal "LABEL" [--repeat R]]
//                  [--only TEXT] [--compare 0] [--help]
// For each seed: runs the reference and the fast hand search on the corpus, checks that
// every answer is identical and prints the speed ratio per corpus class; then times the
// fast search alone on the whole corpus, with the building and shuffling of its
// candidate list, and lists the K slowest deals (5 unless told). Exits non-zero when any
// answer differs. The seeds are 7, 9, 31, 77 and one chosen at run time unless told;
// "random" in the list stands for a seed chosen at run time, printed with the results.
// Every board is made before anything is timed. Each deal is timed once (single shot:
// what one deal in a game costs, pauses of the shared machine included); the slowest are
// timed four times more and the fastest of the five kept, down to the first deal whose
// single shot is below the largest such fastest, so that the fastest-of-five maximum
// holds for the whole corpus.
// --compare 0 leaves out the comparison with the reference and only times.
// --deal runs only the fast search on the one deal named as the slowest list names it
// ("fill50 12x12/3 mixed rot+dup board 1249"), once: for counting its instructions
// (valgrind --tool=callgrind --toggle-collect='*FastFittableSearch::FindHand*'); with
// --repeat R, R times more after that first run, and prints the fastest and the median
// of those (the search warm, as in a game).
// --only compares only the classes whose label ("class=fill50 size=12x12/4 ...") holds
// TEXT, and times only the deals whose name holds it.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/ReferenceFittableSearch.h"
#include "support/Corpus.h"
#include "support/SearchCompare.h"

using namespace BlockModules::Scripts;
using namespace BlockModules::Scripts::Corpus;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: fittable_compare [--boards N] [--seed S[,S...]] [--worst K] [--only TEXT]\n"
    "                        [--compare 0|1] [--budget SECONDS] [--all 0|1]\n"
    "                        [--deal \"LABEL\" [--repeat R]] [--help]\n"
    "  --boards N      boards per corpus class and seed (50)\n"
    "  --seed LIST     corpus seeds, comma separated; \"random\" picks one at run time\n"
    "                  (7,9,31,77,random)\n"
    "  --worst K       slowest deals listed per seed (5)\n"
    "  --only TEXT     only the classes and deals whose name holds TEXT\n"
    "  --compare 0     time the fast search alone, without the reference\n"
    "  --budget S      reference seconds allowed per corpus class (8)\n"
    "  --all 1         run the reference on crowded classes whatever it costs\n"
    "  --deal LABEL    run the fast search on that one deal only (--repeat R: R more runs)\n";

struct Args {
    int boards = 50;
    std::vector<std::uint64_t> seeds;
    double budgetSeconds = 8.0;  ///< reference time allowed per corpus class
    bool all = false;            ///< run the reference on crowded classes whatever it costs
    std::string only;            ///< run only classes whose label contains this
    int worst = 5;               ///< slowest deals listed
    std::string deal;            ///< run only this deal, once, without the reference
    int repeat = 0;              ///< runs of `deal` timed after the first
    bool compare = true;         ///< compare with the reference before timing
    bool help = false;
    std::string error;  ///< set when the command line cannot be read
};

/// A seed chosen at run time: a corpus nobody tuned the search on.
std::uint64_t RunTimeSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 | device()) % 1000000007ull;
}

bool ParseSeeds(const std::string& list, std::vector<std::uint64_t>& out) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item == "random") {
            out.push_back(RunTimeSeed());
            continue;
        }
        char* end = nullptr;
        const std::uint64_t seed = std::strtoull(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0') return false;
        out.push_back(seed);
    }
    return !out.empty();
}

Args ParseArgs(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            args.help = true;
            return args;
        }
        if (i + 1 >= argc) {
            args.error = name + " needs a value";
            return args;
        }
        const char* value = argv[++i];
        if (name == "--boards")
            args.boards = std::max(1, std::atoi(value));
        else if (name == "--seed") {
            if (!ParseSeeds(value, args.seeds)) args.error = std::string("bad seed list ") + value;
        } else if (name == "--budget")
            args.budgetSeconds = std::atof(value);
        else if (name == "--only")
            args.only = value;
        else if (name == "--all")
            args.all = std::atoi(value) != 0;
        else if (name == "--worst")
            args.worst = std::max(0, std::atoi(value));
        else if (name == "--deal")
            args.deal = value;
        else if (name == "--repeat")
            args.repeat = std::max(0, std::atoi(value));
        else if (name == "--compare")
            args.compare = std::atoi(value) != 0;
        else
            args.error = "unknown option " + name;
    }
    if (args.seeds.empty()) args.seeds = {7, 9, 31, 77, RunTimeSeed()};
    return args;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

template <class F>
double TimeMs(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// Boards depend on the class, the mode and the shapes dealt, not on the deal options.
class BoardCache {
public:
    explicit BoardCache(const Catalogues& c) : catalogues(c) {}
    const Matrix& Get(BoardClass cls, BoardMode mode, CatalogueKind kind, std::uint64_t seed) {
        const auto key = std::make_tuple(static_cast<int>(cls), mode.size, mode.boxSize,
                                         static_cast<int>(kind), seed);
        auto it = boards.find(key);
        if (it == boards.end())
            it = boards.emplace(key, MakeBoard(cls, mode, Catalogue(catalogues, kind), seed)).first;
        return it->second;
    }

private:
    const Catalogues& catalogues;
    std::map<std::tuple<int, int, int, int, std::uint64_t>, Matrix> boards;
};

std::uint64_t BoardSeed(std::uint64_t seed, int board) {
    return seed * 1000003ull + static_cast<std::uint64_t>(board);
}

/// A mode deals the catalogue the game gives it: standard up to 9x9, both on 12x12.
CatalogueKind GameCatalogue(BoardMode mode) {
    return mode.size >= 12 ? CatalogueKind::Mixed : CatalogueKind::Standard;
}

/// Where no hand fits the reference tries every selection, a few microseconds each.
/// Up to this many it needs about ten seconds a board, and the class's time budget
/// bounds the boards it is run on; past it, minutes per board.
constexpr double kMaxReferenceSelections = 3e6;

double Selections(std::size_t n) {
    const double d = static_cast<double>(n);
    return d * (d - 1) * (d - 2) / 6;
}

struct Totals {
    std::vector<double> classSpeedups;
    int boards = 0;
    int identical = 0;
};

void CompareClass(const Args& args, std::uint64_t corpusSeed, const Catalogues& catalogues,
                  BoardCache& cache, BoardClass cls, BoardMode mode, DealOptions options,
                  Totals& totals) {
    const CatalogueKind kind = GameCatalogue(mode);
    const auto shapes = Catalogue(catalogues, kind);
    const auto probe =
        ShuffledCandidates(shapes, options.spawnRotation, options.spawnDuplicates, 0);
    const std::string label = "seed=" + std::to_string(corpusSeed) +
                              " class=" + std::string(ClassName(cls)) + " size=" + ModeName(mode) +
                              " catalogue=" + std::string(CatalogueName(kind)) +
                              " options=" + OptionsName(options);
    if (!args.only.empty() && label.find(args.only) == std::string::npos) return;
    if (!args.all && cls == BoardClass::Crowded &&
        Selections(probe.size()) > kMaxReferenceSelections) {
        std::printf("%s skipped: no hand fits, the reference would try %.0f selections per board\n",
                    label.c_str(), Selections(probe.size()));
        return;
    }
    ReferenceFittableSearch reference;
    FastFittableSearch fast;
    std::vector<double> refMs, fastMs, speedups;
    int identical = 0, found = 0;
    double spent = 0;
    int board = 0;
    for (; board < args.boards && spent < args.budgetSeconds * 1000; ++board) {
        const std::uint64_t seed = BoardSeed(corpusSeed, board);
        const Matrix& grid = cache.Get(cls, mode, kind, seed);
        const auto candidates =
            ShuffledCandidates(shapes, options.spawnRotation, options.spawnDuplicates, seed);
        HandResult expected, actual;
        const double r =
            TimeMs([&] { expected = reference.FindHand(grid, candidates, mode.boxSize); });
        const double f = TimeMs([&] { actual = fast.FindHand(grid, candidates, mode.boxSize); });
        spent += r;
        const std::string diff = DescribeDifference(expected, actual);
        if (diff.empty())
            ++identical;
        else
            std::printf("DIFFERENT %s board=%d: %s\n", label.c_str(), board, diff.c_str());
        found += expected.found;
        refMs.push_back(r);
        fastMs.push_back(f);
        speedups.push_back(r / std::max(f, 1e-6));
    }
    const double speedup = Median(speedups);
    std::printf(
        "%s boards=%d identical=%d found=%d ref_ms_median=%.4f fast_ms_median=%.4f "
        "speedup_median=%.1f%s\n",
        label.c_str(), board, identical, found, Median(refMs), Median(fastMs), speedup,
        board < args.boards ? " (reference time budget reached)" : "");
    std::fflush(stdout);
    totals.classSpeedups.push_back(speedup);
    totals.boards += board;
    totals.identical += identical;
}

std::string DealName(BoardClass cls, BoardMode mode, CatalogueKind kind, DealOptions options,
                     int board) {
    return std::string(ClassName(cls)) + " " + ModeName(mode) + " " +
           std::string(CatalogueName(kind)) + " " + OptionsName(options) + " board " +
           std::to_string(board);
}

struct TimedDeal {
    double single = 0;   ///< one run, as a game would see it
    double fastest = 0;  ///< the fastest of kRuns runs (the single shot among them)
    bool retimed = false;
    std::string name;
    const Matrix* board = nullptr;
    std::size_t kind = 0;  ///< index into the catalogues timed
    BoardMode mode;
    DealOptions options;
    std::uint64_t seed = 0;
    bool game = false;  ///< dealt from the catalogue its mode deals in the game
};

constexpr int kRuns = 5;
/// Deals timed kRuns times whatever their single shot, for the list of the slowest.
constexpr std::size_t kLeastRetimed = 64;

struct Spread {
    double p50 = 0, p99 = 0, max = 0;
    std::size_t count = 0;
};

Spread SpreadOf(const std::vector<TimedDeal>& deals, bool gameOnly, double TimedDeal::*field) {
    std::vector<double> ms;
    for (const TimedDeal& d : deals)
        if (!gameOnly || d.game) ms.push_back(d.*field);
    if (ms.empty()) return {};
    return {Percentile(ms, 0.5), Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()),
            ms.size()};
}

/// Times the fast search on every deal of the corpus of one seed; with `args.deal` set,
/// only runs that deal. Returns false when `args.deal` names no deal. `fastestMax` gets
/// the largest fastest-of-five time: [0] of the catalogues the modes deal in the game,
/// [1] of all.
bool TimeFastOnCorpus(const Args& args, std::uint64_t corpusSeed, const Catalogues& catalogues,
                      BoardCache& cache, std::array<double, 2>& fastestMax) {
    static constexpr CatalogueKind kKinds[] = {CatalogueKind::Standard, CatalogueKind::Advanced,
                                               CatalogueKind::Mixed};
    FastFittableSearch fast;
    std::vector<TimedDeal> deals;
    std::vector<std::vector<Matrix>> shapesOf;
    for (CatalogueKind kind : kKinds) shapesOf.push_back(Catalogue(catalogues, kind));
    // Boards first: making one costs more than most deals.
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        const CatalogueKind kind = kKinds[k];
        for (BoardMode mode : kBoardModes)
            for (BoardClass cls : kBoardClasses)
                for (DealOptions options : kDealOptions)
                    for (int board = 0; board < args.boards; ++board) {
                        std::string name = DealName(cls, mode, kind, options, board);
                        if (!args.deal.empty() && name != args.deal) continue;
                        if (!args.only.empty() && name.find(args.only) == std::string::npos)
                            continue;
                        TimedDeal timed;
                        timed.name = std::move(name);
                        timed.seed = BoardSeed(corpusSeed, board);
                        timed.board = &cache.Get(cls, mode, kind, timed.seed);
                        timed.kind = k;
                        timed.mode = mode;
                        timed.options = options;
                        timed.game = kind == GameCatalogue(mode);
                        deals.push_back(std::move(timed));
                    }
    }
    if (deals.empty()) {
        std::fprintf(stderr, "fittable_compare: no deal is named \"%s\"\n", args.deal.c_str());
        return false;
    }
    // A deal builds and shuffles its candidate list each time, so that is timed too.
    auto run = [&](const TimedDeal& d) {
        return TimeMs([&] {
            const auto candidates = ShuffledCandidates(shapesOf[d.kind], d.options.spawnRotation,
                                                       d.options.spawnDuplicates, d.seed);
            (void)fast.FindHand(*d.board, candidates, d.mode.boxSize);
        });
    };
    for (TimedDeal& d : deals) d.single = d.fastest = run(d);
    if (!args.deal.empty() && args.repeat > 0) {
        std::vector<double> warm;
        for (int again = 0; again < args.repeat; ++again) warm.push_back(run(deals.front()));
        std::printf("warm runs=%d min_ms=%.4f median_ms=%.4f\n", args.repeat,
                    *std::min_element(warm.begin(), warm.end()), Median(warm));
    }
    // The same deal does the same work every time, so its fastest run is its own cost
    // without the pauses of the shared machine. Slowest single shot first; a deal whose
    // single shot is below the largest fastest so far cannot raise it.
    std::vector<TimedDeal*> order;
    for (TimedDeal& d : deals) order.push_back(&d);
    std::sort(order.begin(), order.end(),
              [](const TimedDeal* x, const TimedDeal* y) { return x->single > y->single; });
    // Kept apart for the deals a game deals, whose maximum is printed on its own.
    double largest = 0, largestGame = 0;
    std::size_t retimed = 0;
    const std::size_t leastRetimed = std::max<std::size_t>(kLeastRetimed, args.worst);
    for (TimedDeal* d : order) {
        const bool mayRaise = d->single > largest || (d->game && d->single > largestGame);
        if (retimed >= leastRetimed && !mayRaise) {
            if (d->single <= largestGame) break;
            continue;
        }
        for (int again = 1; again < kRuns; ++again) d->fastest = std::min(d->fastest, run(*d));
        d->retimed = true;
        ++retimed;
        largest = std::max(largest, d->fastest);
        if (d->game) largestGame = std::max(largestGame, d->fastest);
    }
    std::printf("seed=%llu: %zu deals timed once, the %zu slowest %d times in all\n",
                static_cast<unsigned long long>(corpusSeed), deals.size(), retimed, kRuns);
    std::vector<const TimedDeal*> slowest;
    for (const TimedDeal& d : deals)
        if (d.retimed) slowest.push_back(&d);
    std::sort(slowest.begin(), slowest.end(),
              [](const TimedDeal* x, const TimedDeal* y) { return x->fastest > y->fastest; });
    for (std::size_t i = 0; i < std::min(slowest.size(), static_cast<std::size_t>(args.worst)); ++i)
        std::printf("slow deal %zu: fastest_of_%d=%.4f ms single=%.4f ms %s\n", i + 1, kRuns,
                    slowest[i]->fastest, slowest[i]->single, slowest[i]->name.c_str());
    // Only retimed deals carry a fastest below their single shot; for the others the
    // single shot bounds it, which is all the maximum needs.
    for (bool gameOnly : {true, false}) {
        const Spread single = SpreadOf(deals, gameOnly, &TimedDeal::single);
        const Spread fastestOf = SpreadOf(deals, gameOnly, &TimedDeal::fastest);
        if (single.count == 0) continue;
        std::printf(
            "seed=%llu %s single_ms p50=%.4f p99=%.4f max=%.4f fastest_of_%d_max=%.4f "
            "deals=%zu\n",
            static_cast<unsigned long long>(corpusSeed), gameOnly ? "game_deal" : "deal",
            single.p50, single.p99, single.max, kRuns, fastestOf.max, single.count);
        fastestMax[gameOnly ? 0 : 1] = fastestOf.max;
    }
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = ParseArgs(argc, argv);
    if (args.help || !args.error.empty()) {
        if (!args.error.empty()) std::fprintf(stderr, "fittable_compare: %s\n", args.error.c_str());
        std::fputs(kUsage, args.help ? stdout : stderr);
        return args.help ? 0 : 2;
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    Catalogues catalogues;
    std::string error;
    if (!LoadCatalogues(DefaultContentDir(), catalogues, error)) {
        std::fprintf(stderr, "fittable_compare: %s\n", error.c_str());
        return 2;
    }
    std::string seedList;
    for (std::uint64_t seed : args.seeds)
        seedList += (seedList.empty() ? "" : ",") + std::to_string(seed);
    std::printf("seeds=%s boards=%d\n", seedList.c_str(), args.boards);
    bool allIdentical = true;
    std::vector<std::string> summary;
    for (std::uint64_t seed : args.seeds) {
        BoardCache cache(catalogues);  // one seed's boards at a time
        Totals totals;
        if (args.deal.empty() && args.compare) {
            for (BoardMode mode : kBoardModes)
                for (BoardClass cls : kBoardClasses)
                    for (DealOptions options : kDealOptions)
                        CompareClass(args, seed, catalogues, cache, cls, mode, options, totals);
            const auto worst =
                std::min_element(totals.classSpeedups.begin(), totals.classSpeedups.end());
            std::printf("seed=%llu speedup median=%.1f worst=%.1f identical=%d/%d\n",
                        static_cast<unsigned long long>(seed), Median(totals.classSpeedups),
                        worst == totals.classSpeedups.end() ? 0.0 : *worst, totals.identical,
                        totals.boards);
            allIdentical = allIdentical && totals.identical == totals.boards;
        }
        std::array<double, 2> fastestMax{};
        if (!TimeFastOnCorpus(args, seed, catalogues, cache, fastestMax)) return 2;
        char line[200];
        std::snprintf(line, sizeof line,
                      "seed=%llu identical=%d/%d fastest_of_%d_max game_deal=%.4f deal=%.4f",
                      static_cast<unsigned long long>(seed), totals.identical, totals.boards, kRuns,
                      fastestMax[0], fastestMax[1]);
        summary.emplace_back(line);
    }
    for (const std::string& line : summary) std::printf("summary %s\n", line.c_str());
    return allIdentical ? 0 : 1;
}
