#pragma once
// One board cell: a background image (one of the two checkerboard sprites),
// a piece image above it and a rectangular hit area that is enabled only
// while the cell is free. Logic reads the GridElement flags; the images and
// their animations only show them.

#include <string>

#include "core/GridElement.h"
#include "engine/assets/Sprite.h"
#include "engine/input/HitArea.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class Bomb;

class Block : public engine::Component, public GridElement {
public:
    bool isBomb = false;
    engine::Handle<Bomb> thisBomb;
    std::string defaultSpriteTag;
    std::string assignedSpriteTag;
    engine::Sprite defaultSprite;
    engine::Handle<engine::HitArea> thisCollider;
    engine::Handle<engine::Image> blockImage;

    void Reflect(engine::FieldVisitor& v) override;

    void SetBlockLocation(int rowIndex, int columnIndex);
    /// Shows `sprite` on the piece image and counts the cell as filled (preview or line highlight).
    /// Shows the sprite in the free cell (a hover preview); `alpha` below 1 shows it faint.
    void Highlight(const engine::Sprite& sprite, float alpha = 1.0f);
    /// Ends a preview or highlight: a free cell hides its piece, an occupied one shows it again.
    void Reset();
    void PlaceBlock(const engine::Sprite& sprite, const std::string& spriteTag);
    /// Looks the sprite up in the active theme.
    void PlaceBlock(const std::string& spriteTag);
    /// Empties the cell at once; the animations that follow are visual only.
    void Clear();
    /// The logical half of Clear: free, hit area on, background tag, bomb removed.
    void ClearState();
    /// The visible half of Clear: a light haptic and the emptying animations.
    void PlayClearEffects();
    /// Puts a bomb with the counter on the free cell: filled, not available.
    void PlaceBomb(int remainCounter);
    /// Removes the bomb object after Clear has freed a bomb cell.
    void ClearBomb();
    /// Frees a bomb cell and removes its bomb (the rescue's bomb removal).
    void ClearBombExplicitly();
    /// The board model's counter of this cell's bomb, or the mode's starting counter when there
    /// is no bomb.
    int GetRemainingCounter() const;

    engine::Image* BackgroundImage() const { return GetComponent<engine::Image>(); }

private:
    void ShowPiece(const engine::Sprite& sprite);
    void StopPieceAnimations();
    void PlayClearAnimations();
};
