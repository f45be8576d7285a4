#pragma once
// Lazily enumerated k-element combinations of the positions 0..n-1, in lexicographic
// order. Yields positions, never copies of elements, so a search can stop after the
// first few selections of a long list at no extra cost.

#include <span>
#include <vector>

namespace BlockModules::Scripts {

class Combinations {
public:
    Combinations(int n, int k);

    /// Advances to the next selection; false once every selection has been yielded.
    /// The first call yields the first selection.
    bool Next();
    /// Positions of the current selection, ascending; valid after Next() returned true.
    std::span<const int> Indices() const { return indices; }

private:
    bool Advance();

    int n;
    int k;
    bool started = false;
    bool done = false;
    std::vector<int> indices;
};

}  // namespace BlockModules::Scripts
