/*
 * Gives each candidate the id of its oriented shape: a slot answers repeats, and other candidates
 * are rotated and looked up by shape.
 */
#include "supply/search/PieceLibrary.h"

#include <cstring>

#include "supply/search/Utils.h"

namespace BlockModules::Scripts {
namespace {

/// Quarter turns that Utils::Rotate makes for `degrees`, modulo a full turn.
int QuarterTurns(int degrees) {
    // Anything below 90, negatives included, is no turn; 450 gives 5 % 4 = 1.
    return degrees < 90 ? 0 : (degrees / 90) % 4;
}

std::string ShapeKey(const Matrix& m) {
    // The dimensions lead the key, so a 1x4 and a 2x2 of equal cells stay distinct.
    std::string key(sizeof(int) * (2 + m.Cells().size()), '\0');
    const int dims[2] = {m.Rows(), m.Cols()};
    std::memcpy(key.data(), dims, sizeof dims);
    if (!m.Cells().empty())
        std::memcpy(key.data() + sizeof dims, m.Cells().data(), sizeof(int) * m.Cells().size());
    return key;
}

}  // namespace

int PieceLibrary::Identify(const SearchCandidate& candidate) {
    const int index = candidate.catalogueIndex;
    const bool slotted = index >= 0 && index < kMaxCatalogueIndex;
    Slot* slot = nullptr;
    if (slotted) {
        if (index >= static_cast<int>(slots.size()))
            slots.resize(static_cast<std::size_t>(index) + 1);
        slot = &slots[static_cast<std::size_t>(index)]
                     [static_cast<std::size_t>(QuarterTurns(candidate.rotation))];
        if (slot->id >= 0 && slot->basicMat == candidate.basicMat) return slot->id;
    }
    const int id = IdentifyShape(Utils::Rotate(candidate.basicMat, candidate.rotation));
    // IdentifyShape does not touch `slots`, so the pointer still holds.
    if (slot) *slot = {candidate.basicMat, id};
    return id;
}

int PieceLibrary::IdentifyShape(const Matrix& oriented) {
    // Size() is taken before the piece is added, so a new id equals its index in `pieces`.
    auto [it, added] = byShape.try_emplace(ShapeKey(oriented), Size());
    if (added) pieces.emplace_back(oriented);
    return it->second;
}

}  // namespace BlockModules::Scripts
