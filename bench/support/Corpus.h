#pragma once
// Shape catalogues from the shipped content and deterministic boards for measuring and
// testing the hand search. Shared by bench/ programs and the search tests.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "supply/search/Matrix.h"
#include "supply/search/SearchCandidate.h"

namespace BlockModules::Scripts::Corpus {

struct Catalogues {
    std::vector<Matrix> standard;
    std::vector<Matrix> advanced;
};

/// The content folder the build points at (TESSIVO_CONTENT_DIR).
std::string DefaultContentDir();
/// Both shape catalogues of data/GamePlaySettings.json, in file order. False with
/// `error` naming the file or key when the content is missing or malformed.
bool LoadCatalogues(const std::string& contentDir, Catalogues& out, std::string& error);
/// A shape template's cells on the 100-unit grid (x right, y up) as a matrix; inactive
/// children still widen the bounding box.
Matrix ShapeFromTemplate(const nlohmann::json& shapeTemplate);

enum class CatalogueKind { Standard, Advanced, Mixed };
std::string_view CatalogueName(CatalogueKind kind);
/// Mixed is standard followed by advanced, as a mode allowing both deals them.
std::vector<Matrix> Catalogue(const Catalogues& all, CatalogueKind kind);

enum class BoardClass { Empty, Fill30, Fill50, Fill70, Played, Late, Crowded };
inline constexpr std::array<BoardClass, 7> kBoardClasses{
    BoardClass::Empty,  BoardClass::Fill30, BoardClass::Fill50, BoardClass::Fill70,
    BoardClass::Played, BoardClass::Late,   BoardClass::Crowded};
std::string_view ClassName(BoardClass cls);

struct BoardMode {
    int size = 9;
    int boxSize = 3;
};
inline constexpr std::array<BoardMode, 5> kBoardModes{{{6, 3}, {8, 4}, {9, 3}, {12, 3}, {12, 4}}};
std::string ModeName(BoardMode mode);

struct DealOptions {
    bool spawnRotation = false;
    bool spawnDuplicates = false;
};
inline constexpr std::array<DealOptions, 4> kDealOptions{
    {{false, false}, {true, false}, {false, true}, {true, true}}};
std::string OptionsName(DealOptions options);

/// The same board for the same arguments. `shapes` are dealt by the played, late and
/// crowded classes: played = random legal moves with clearing; late = greedy play with
/// clearing until a dealt hand cannot be placed (the board that deal was dealt on);
/// crowded = dense boards on which no hand of the catalogue's shapes (no rotations, no
/// duplicates) fits, when the generator reaches one; with rotations or duplicates a
/// few hands may fit there.
Matrix MakeBoard(BoardClass cls, BoardMode mode, const std::vector<Matrix>& shapes,
                 std::uint64_t seed);

/// Three catalogue entries drawn at random (repeats allowed), each at a random quarter
/// turn: the same hand for the same seed.
std::array<SearchCandidate, 3> RandomHand(const std::vector<Matrix>& catalogue, std::uint64_t seed);

}  // namespace BlockModules::Scripts::Corpus
