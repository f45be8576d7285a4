// fittable_hand_check [--boards N] [--hands H] [--seed S] [--runs R]
// Times the yes/no hand check (HandCheck::Fits) against the hand search on the same
// three-piece hands (FastFittableSearch::FindHand on a list of those three, the way a
// caller had to ask before), per corpus class: 9x9 boards, hands from the standard
// catalogue. Boards and hands are made before anything is timed; each class is timed
// R times per side, alternating, and the fastest total of each side kept. Checks that
// both give the same answer on every hand; exits non-zero when any differs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/HandCheck.h"
#include "support/Corpus.h"

using namespace BlockModules::Scripts;
using namespace BlockModules::Scripts::Corpus;

namespace {

using Clock = std::chrono::steady_clock;

// With these defaults each corpus class gets 200 * 16 = 3200 deals, and each side runs over them 7
// times while timed.
struct Args {
    int boards = 200;
    int hands = 16;  ///< per board
    std::uint64_t seed = 7;
    int runs = 7;
};

// The defaults in brackets are typed by hand, so a change to a default in Args has to be repeated
// here.
void PrintUsage() {
    std::printf(
        "usage: fittable_hand_check [--boards N] [--hands H] [--seed S] [--runs R]\n"
        "  --boards N  9x9 boards per corpus class (200)\n"
        "  --hands H   three-piece hands per board (16)\n"
        "  --seed S    corpus seed (7)\n"
        "  --runs R    timed runs per side and class; the fastest is kept (7)\n");
}

enum class Parsed { Run, Help, Bad };

// Stops at the first argument it cannot use; options read before it stay stored in args. Counts
// are raised to at least 1, so 0 or plain text, which atoi reads as 0, becomes 1. That keeps the
// number of deals and of timed runs above zero, which the averages and minimums in main rely on.
Parsed ParseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return Parsed::Help;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "fittable_hand_check: %s needs a value\n", argv[i]);
            return Parsed::Bad;
        }
        // From here on i points at the value, so the option's name is argv[i - 1].
        const char* value = argv[++i];
        if (!std::strcmp(argv[i - 1], "--boards"))
            args.boards = std::max(1, std::atoi(value));
        else if (!std::strcmp(argv[i - 1], "--hands"))
            args.hands = std::max(1, std::atoi(value));
        else if (!std::strcmp(argv[i - 1], "--seed"))
            args.seed = std::strtoull(value, nullptr, 10);
        else if (!std::strcmp(argv[i - 1], "--runs"))
            args.runs = std::max(1, std::atoi(value));
        else {
            std::fprintf(stderr, "fittable_hand_check: unknown option %s\n", argv[i - 1]);
            return Parsed::Bad;
        }
    }
    return Parsed::Run;
}

struct Deal {
    // Not owned: points into the boards vector of the class being run.
    const Matrix* board = nullptr;
    std::array<SearchCandidate, 3> hand;
    std::vector<SearchCandidate> list;  ///< the same three, as FindHand takes them
};

// Wall time of one call in milliseconds, from a clock that never goes backwards.
template <class F>
double TimeMs(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (const Parsed parsed = ParseArgs(argc, argv, args); parsed != Parsed::Run) {
        PrintUsage();
        return parsed == Parsed::Help ? 0 : 2;
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);
    Catalogues catalogues;
    std::string error;
    if (!LoadCatalogues(DefaultContentDir(), catalogues, error)) {
        std::fprintf(stderr, "fittable_hand_check: %s\n", error.c_str());
        return 2;
    }
    const BoardMode mode{9, 3};
    std::printf(
        "hand check vs FindHand: 9x9/3 standard catalogue, seed=%llu boards=%d hands=%d "
        "runs=%d\n",
        static_cast<unsigned long long>(args.seed), args.boards, args.hands, args.runs);
    // Made once, ahead of the class loop, so constructing them is not part of a timed run.
    FastFittableSearch search;
    HandCheck check;
    int differing = 0;
    long long total = 0;
    for (BoardClass cls : kBoardClasses) {
        // Filled completely before any Deal takes an element's address; a later push_back could
        // move the matrices and leave those pointers dangling.
        std::vector<Matrix> boards;
        for (int b = 0; b < args.boards; ++b)
            boards.push_back(MakeBoard(cls, mode, catalogues.standard,
                                       args.seed * 1000003ull + static_cast<std::uint64_t>(b)));
        std::vector<Deal> deals;
        for (std::size_t b = 0; b < boards.size(); ++b)
            for (int h = 0; h < args.hands; ++h) {
                Deal deal;
                deal.board = &boards[b];
                // Each board's hand seeds start 131 after the previous board's. With seed 7, board
                // 0 starts at 7 * 7919 * 131 = 7261723 and its 16 hands end at 7261738; board 1
                // starts at 7261854.
                deal.hand = RandomHand(catalogues.standard, (args.seed * 7919ull + b) * 131ull +
                                                                static_cast<unsigned>(h));
                // Copied here so that the timed loop pays for the search but not for building its
                // list.
                deal.list.assign(deal.hand.begin(), deal.hand.end());
                deals.push_back(std::move(deal));
            }
        int fit = 0, differ = 0;
        // Answers are compared in an untimed pass, which also means that both sides have seen
        // every deal before the first timed run.
        for (const Deal& deal : deals) {
            const bool found = search.FindHand(*deal.board, deal.list, mode.boxSize).found;
            const bool fits = check.Fits(*deal.board, deal.hand, mode.boxSize);
            fit += found;
            differ += found != fits;
        }
        // Larger than any real total, so the first run always replaces it.
        double findMs = 1e300, checkMs = 1e300;
        // Collects the answers and is printed below, so the compiler cannot drop the timed calls
        // as unused.
        int sink = 0;
        for (int run = 0; run < args.runs; ++run) {
            // Both sides are timed within each run, so a slow spell of the machine tends to touch
            // both rather than one.
            findMs = std::min(
                findMs, TimeMs([&] {
                    for (const Deal& deal : deals)
                        sink += search.FindHand(*deal.board, deal.list, mode.boxSize).found;
                }));
            checkMs = std::min(checkMs, TimeMs([&] {
                                   for (const Deal& deal : deals)
                                       sink += check.Fits(*deal.board, deal.hand, mode.boxSize);
                               }));
        }
        const double n = static_cast<double>(deals.size());
        // Totals are milliseconds per class, so 6.4 ms over 3200 deals prints as 2.000 us. The
        // lower bound on checkMs keeps the ratio from dividing by zero.
        std::printf(
            "class=%-7s hands=%zu fit=%d differing=%d findhand_us=%.3f check_us=%.3f "
            "speedup=%.2f (sink %d)\n",
            std::string(ClassName(cls)).c_str(), deals.size(), fit, differ, 1000 * findMs / n,
            1000 * checkMs / n, findMs / std::max(checkMs, 1e-9), sink % 2);
        std::fflush(stdout);
        differing += differ;
        total += static_cast<long long>(deals.size());
    }
    std::printf("same answers: %lld/%lld\n", total - differing, total);
    // 1 means the answers differed; 2 is kept for a bad command line or catalogues that did not
    // load.
    return differing == 0 ? 0 : 1;
}
