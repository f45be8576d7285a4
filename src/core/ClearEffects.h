#pragma once
// The cheap flourishes of a clear, visual only: a short burst of small
// pieces from each cleared cell, and a slight shake of the board for a move
// that clears three lines or more. Nothing here touches the board's state.

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace ClearEffects {

inline constexpr int kBurstPieces = 5;
inline constexpr int kShakeLines = 3;

/// Pieces of `piece`'s sprite fly out from its cell and fade, drawn above the board's
/// cells under `board`; they are gone after half a second.
void Burst(const engine::Image& piece, engine::Node& board);
/// Nudges the board side to side for a fifth of a second and leaves it where it was.
void Shake(engine::Node& board);

}  // namespace ClearEffects
