#pragma once
// For a list of pieces by position: after each position, the positions that hold a
// piece for the first time since it, in order. The hand search's third pick takes only
// those (a later copy of a piece repeats a selection already tried), so with this table
// it passes each piece once instead of every later position.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace BlockModules::Scripts {

class DistinctAfter {
public:
    /// `pieces`: a piece number at each position; at most 65,535 positions.
    void Build(const std::vector<int>& pieces);
    void Clear() { slices.clear(); }
    bool Empty() const { return slices.empty(); }
    std::span<const std::uint16_t> After(int position) const {
        const auto [begin, end] = slices[static_cast<std::size_t>(position)];
        return {entries.data() + begin, entries.data() + end};
    }

private:
    std::vector<std::uint16_t> entries, current;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slices;  ///< begin, end by position
};

}  // namespace BlockModules::Scripts
