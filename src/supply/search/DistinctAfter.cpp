#include "supply/search/DistinctAfter.h"

#include <algorithm>

namespace BlockModules::Scripts {

void DistinctAfter::Build(const std::vector<int>& pieces) {
    const std::size_t n = pieces.size();
    entries.clear();
    current.clear();
    slices.resize(n);
    // From the back: the list after j - 1 is j itself, then the list after j without
    // the entry holding the piece at j.
    for (std::size_t j = n; j-- > 0;) {
        slices[j] = {static_cast<std::uint32_t>(entries.size()),
                     static_cast<std::uint32_t>(entries.size() + current.size())};
        entries.insert(entries.end(), current.begin(), current.end());
        const int piece = pieces[j];
        const auto same = std::find_if(current.begin(), current.end(),
                                       [&](std::uint16_t k) { return pieces[k] == piece; });
        if (same != current.end()) current.erase(same);
        current.insert(current.begin(), static_cast<std::uint16_t>(j));
    }
}

}  // namespace BlockModules::Scripts
