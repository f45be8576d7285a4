#pragma once
// One entry of the list the hand search picks from: a catalogue shape at a fixed rotation.

#include <vector>

#include "supply/search/Matrix.h"

namespace BlockModules::Scripts {

struct SearchCandidate {
    int catalogueIndex = 0;
    Matrix basicMat;   ///< unrotated shape
    int rotation = 0;  ///< degrees clockwise, as Utils::Rotate takes them
};

/// The unshuffled candidate list: per catalogue entry, rotations 0, 270, 180, 90 (or 0
/// only), each four times with duplicates; a shape that a quarter turn leaves unchanged
/// gets rotation 0 only. The caller shuffles it with Utils::Shuffle.
std::vector<SearchCandidate> BuildCandidates(const std::vector<Matrix>& catalogue,
                                             bool spawnRotation, bool spawnDuplicates);

}  // namespace BlockModules::Scripts
