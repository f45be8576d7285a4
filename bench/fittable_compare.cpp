// fittable_compare --boards N --seed S [--worst K] [--deal "LABEL" [--repeat R]]
//                  [--only TEXT] [--compare 0]
// Runs the reference and the fast hand search on the corpus, checks that every answer
// is identical and prints the speed ratio per corpus class; then times the fast search
// alone on the whole corpus, with the building and shuffling of its candidate list (a
// deal slower than half a millisecond is timed three times and its fastest run kept; at
// the end the 64 slowest are timed five times more), and lists the K slowest deals (5
// unless told). Exits non-zero when any answer differs.
// --compare 0 leaves out the comparison with the reference and only times.
// --deal runs only the fast search on the one deal named as the slowest list names it
// ("fill50 12x12/3 mixed rot+dup board 1249"), once: for counting its instructions
// (valgrind --tool=callgrind --toggle-collect='*FastFittableSearch::FindHand*'); with
// --repeat R, R times more after that first run, and prints the fastest and the median
// of those (the search warm, as in a game).
// --only compares only the classes whose label ("class=fill50 size=12x12/4 ...") holds
// TEXT, and times only the deals whose name holds it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

struct Args {
    int boards = 50;
    std::uint64_t seed = 1;
    double budgetSeconds = 8.0;  ///< reference time allowed per corpus class
    bool all = false;            ///< run the reference on crowded classes whatever it costs
    std::string only;            ///< run only classes whose label contains this
    int worst = 5;               ///< slowest deals listed
    std::string deal;            ///< run only this deal, once, without the reference
    int repeat = 0;              ///< runs of `deal` timed after the first
    bool compare = true;         ///< compare with the reference before timing
};

Args ParseArgs(int argc, char** argv) {
    Args args;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--boards"))
            args.boards = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed"))
            args.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--budget"))
            args.budgetSeconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
            args.only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--all"))
            args.all = std::atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--worst"))
            args.worst = std::max(0, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--deal"))
            args.deal = argv[i + 1];
        else if (!std::strcmp(argv[i], "--repeat"))
            args.repeat = std::max(0, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--compare"))
            args.compare = std::atoi(argv[i + 1]) != 0;
    }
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

void CompareClass(const Args& args, const Catalogues& catalogues, BoardCache& cache, BoardClass cls,
                  BoardMode mode, DealOptions options, Totals& totals) {
    const CatalogueKind kind = GameCatalogue(mode);
    const auto shapes = Catalogue(catalogues, kind);
    const auto probe =
        ShuffledCandidates(shapes, options.spawnRotation, options.spawnDuplicates, 0);
    const std::string label = "class=" + std::string(ClassName(cls)) + " size=" + ModeName(mode) +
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
        const std::uint64_t seed = BoardSeed(args.seed, board);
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

constexpr double kRetimeAboveMs = 0.5;
constexpr int kRetimes = 2;

std::string DealName(BoardClass cls, BoardMode mode, CatalogueKind kind, DealOptions options,
                     int board) {
    return std::string(ClassName(cls)) + " " + ModeName(mode) + " " +
           std::string(CatalogueName(kind)) + " " + OptionsName(options) + " board " +
           std::to_string(board);
}

struct TimedDeal {
    double ms = 0;
    std::string name;
    std::size_t kind = 0;  ///< index into the catalogues timed
    BoardMode mode;
    BoardClass cls;
    DealOptions options;
    std::uint64_t seed = 0;
    bool game = false;  ///< dealt from the catalogue its mode deals in the game
};

/// The slowest deals of the pass are timed again at the end, this many times each, and
/// the fastest time kept: a deal does the same work every time, and a pause of the
/// shared machine that outlasts the first retimes is not the search's own cost.
constexpr std::size_t kSecondPassDeals = 64;
constexpr int kSecondPassRuns = 5;

/// Times the fast search on every deal of the corpus; with `args.deal` set, only runs
/// that deal once. Returns false when `args.deal` names no deal.
bool TimeFastOnCorpus(const Args& args, const Catalogues& catalogues, BoardCache& cache) {
    static constexpr CatalogueKind kKinds[] = {CatalogueKind::Standard, CatalogueKind::Advanced,
                                               CatalogueKind::Mixed};
    FastFittableSearch fast;
    std::vector<TimedDeal> deals;
    std::vector<std::vector<Matrix>> shapesOf;
    for (CatalogueKind kind : kKinds) shapesOf.push_back(Catalogue(catalogues, kind));
    // A deal builds and shuffles its candidate list each time, so that is timed too.
    auto run = [&](const TimedDeal& d) {
        const Matrix& grid = cache.Get(d.cls, d.mode, kKinds[d.kind], d.seed);
        const auto candidates = ShuffledCandidates(shapesOf[d.kind], d.options.spawnRotation,
                                                   d.options.spawnDuplicates, d.seed);
        (void)fast.FindHand(grid, candidates, d.mode.boxSize);
    };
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
                        const TimedDeal timed{0,
                                              std::move(name),
                                              k,
                                              mode,
                                              cls,
                                              options,
                                              BoardSeed(args.seed, board),
                                              kind == GameCatalogue(mode)};
                        auto deal = [&] { run(timed); };
                        double ms = TimeMs(deal);
                        if (args.repeat > 0) {
                            std::vector<double> warm;
                            for (int again = 0; again < args.repeat; ++again)
                                warm.push_back(TimeMs(deal));
                            std::printf("warm runs=%d min_ms=%.4f median_ms=%.4f\n", args.repeat,
                                        *std::min_element(warm.begin(), warm.end()), Median(warm));
                        }
                        // The same deal does the same work: a slow one is timed again and
                        // the fastest kept, so that a pause of the shared machine is not
                        // taken for the search's own cost.
                        for (int again = 0;
                             args.deal.empty() && again < kRetimes && ms > kRetimeAboveMs; ++again)
                            ms = std::min(ms, TimeMs(deal));
                        deals.push_back(timed);
                        deals.back().ms = ms;
                    }
    }
    if (deals.empty()) {
        std::fprintf(stderr, "fittable_compare: no deal is named \"%s\"\n", args.deal.c_str());
        return false;
    }
    auto slowerFirst = [](const TimedDeal& x, const TimedDeal& y) { return x.ms > y.ms; };
    auto maxOf = [&](bool gameOnly) {
        double most = 0;
        for (const TimedDeal& d : deals)
            if (!gameOnly || d.game) most = std::max(most, d.ms);
        return most;
    };
    // The second pass, over the slowest deals of the first.
    const double firstPassMax = maxOf(false);
    std::vector<TimedDeal*> slowest;
    for (TimedDeal& d : deals) slowest.push_back(&d);
    const std::size_t retimed = args.deal.empty() ? std::min(slowest.size(), kSecondPassDeals) : 0;
    std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(retimed),
                      slowest.end(),
                      [&](const TimedDeal* x, const TimedDeal* y) { return slowerFirst(*x, *y); });
    for (std::size_t i = 0; i < retimed; ++i)
        for (int again = 0; again < kSecondPassRuns; ++again)
            slowest[i]->ms = std::min(slowest[i]->ms, TimeMs([&] { run(*slowest[i]); }));
    if (retimed > 0)
        std::printf("second pass: the %zu slowest deals timed %d times more; first-pass max=%.4f\n",
                    retimed, kSecondPassRuns, firstPassMax);
    const std::size_t listed = std::min(deals.size(), static_cast<std::size_t>(args.worst));
    std::partial_sort(deals.begin(), deals.begin() + static_cast<std::ptrdiff_t>(listed),
                      deals.end(), slowerFirst);
    std::printf("slowest deal: %s\n", deals.front().name.c_str());
    for (std::size_t i = 0; i < listed; ++i)
        std::printf("slow deal %zu: %.4f ms %s\n", i + 1, deals[i].ms, deals[i].name.c_str());
    std::vector<double> ms, gameMs;  // gameMs: the catalogue each mode really deals
    for (const TimedDeal& d : deals) {
        ms.push_back(d.ms);
        if (d.game) gameMs.push_back(d.ms);
    }
    if (!gameMs.empty())
        std::printf("game_deal_ms p50=%.4f p99=%.4f max=%.4f boards=%zu\n", Percentile(gameMs, 0.5),
                    Percentile(gameMs, 0.99), maxOf(true), gameMs.size());
    std::printf("deal_ms p50=%.4f p99=%.4f max=%.4f boards=%zu\n", Percentile(ms, 0.5),
                Percentile(ms, 0.99), maxOf(false), ms.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = ParseArgs(argc, argv);
    engine::Log::SetLevel(engine::LogLevel::Info);
    Catalogues catalogues;
    std::string error;
    if (!LoadCatalogues(DefaultContentDir(), catalogues, error)) {
        std::fprintf(stderr, "fittable_compare: %s\n", error.c_str());
        return 2;
    }
    BoardCache cache(catalogues);
    if (!args.deal.empty() || !args.compare)
        return TimeFastOnCorpus(args, catalogues, cache) ? 0 : 2;
    Totals totals;
    for (BoardMode mode : kBoardModes)
        for (BoardClass cls : kBoardClasses)
            for (DealOptions options : kDealOptions)
                CompareClass(args, catalogues, cache, cls, mode, options, totals);
    const auto worst = std::min_element(totals.classSpeedups.begin(), totals.classSpeedups.end());
    std::printf("speedup median=%.1f worst=%.1f identical=%d/%d\n", Median(totals.classSpeedups),
                worst == totals.classSpeedups.end() ? 0.0 : *worst, totals.identical,
                totals.boards);
    if (!TimeFastOnCorpus(args, catalogues, cache)) return 2;
    return totals.identical == totals.boards ? 0 : 1;
}
