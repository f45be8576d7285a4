/*
 * Expands each catalogue shape into one entry per rotation and copy, grouped by shape and then by
 * rotation, so the order and length of the list depend only on the catalogue and the two flags.
 */
#include "supply/search/SearchCandidate.h"

#include <array>

#include "supply/search/Utils.h"

namespace BlockModules::Scripts {

std::vector<SearchCandidate> BuildCandidates(const std::vector<Matrix>& catalogue,
                                             bool spawnRotation, bool spawnDuplicates) {
    static constexpr std::array<int, 4> kRotations{0, 270, 180, 90};
    const int rotationCount = spawnRotation ? 4 : 1;
    const int copies = spawnDuplicates ? 4 : 1;
    std::vector<SearchCandidate> candidates;
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        const Matrix& shape = catalogue[index];
        for (int r = 0; r < rotationCount; ++r) {
            for (int copy = 0; copy < copies; ++copy)
                candidates.push_back({static_cast<int>(index), shape, kRotations[r]});
            // Tested after the push, so a symmetric shape still gets its entries at rotation 0.
            // With both flags on, a filled 2 x 2 square gives 4 entries and a 1 x 2 bar gives 16.
            if (Utils::CheckRotationalSymmetric(shape)) break;
        }
    }
    return candidates;
}

}  // namespace BlockModules::Scripts
