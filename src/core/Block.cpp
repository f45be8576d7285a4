/*
 * Keeps a cell's flags, hit area and images in step as it is previewed, filled and cleared.
 * Highlight raises only isFilled, while PlaceBlock and PlaceBomb also drop isAvailable; Reset
 * relies on that difference to tell a preview from a real piece. Flag changes take effect at once
 * and the tweens only follow, so code that shows a piece must first stop the tweens still running
 * on the image. thisBomb links PlaceBomb to the ClearBomb that later removes the bomb.
 */
#include "core/Block.h"

#include "core/Bomb.h"
#include "core/ClearEffects.h"
#include "core/GamePlay.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/tween/Tweens.h"
#include "profile/ThemeManager.h"
#include "profile/UIFeedback.h"

void Block::Reflect(engine::FieldVisitor& v) {
    v.Field("RowId", RowId);
    v.Field("ColumnId", ColumnId);
    v.Field("GridId", GridId);
    v.Field("isFilled", isFilled);
    v.Field("isAvailable", isAvailable);
    v.Field("isBomb", isBomb);
    v.Field("defaultSpriteTag", defaultSpriteTag);
    v.Field("assignedSpriteTag", assignedSpriteTag);
    v.Field("defaultSprite", defaultSprite);
    v.Field("thisCollider", thisCollider);
    v.Field("blockImage", blockImage);
}

void Block::SetBlockLocation(int rowIndex, int columnIndex) {
    RowId = rowIndex;
    ColumnId = columnIndex;
}

void Block::StopPieceAnimations() {
    // A cell cleared a moment ago may be filled again before its clear
    // animation ends; the animation must not hide the new piece.
    engine::Image* image = blockImage.Get();
    if (!image) return;
    // Scale and rotation tweens run on the node and the fade on the image, so both targets have to
    // be killed. A tween cut short can leave its value midway, hence the three resets below.
    engine::Tweens::Kill(image->GetNode());
    engine::Tweens::Kill(image);
    image->GetTransform().SetLocalScale(1.0f);
    image->GetTransform().SetLocalRotation(0);
    image->color.a = 1.0f;
}

void Block::ShowPiece(const engine::Sprite& sprite) {
    StopPieceAnimations();
    if (engine::Image* image = blockImage.Get()) {
        image->sprite = sprite;
        image->SetEnabled(true);
    }
}

void Block::Highlight(const engine::Sprite& sprite, float alpha) {
    ShowPiece(sprite);
    // Must follow ShowPiece, which puts alpha back to 1.
    if (engine::Image* image = blockImage.Get()) image->color.a = alpha;
    isFilled = true;
}

void Block::Reset() {
    if (isAvailable) {
        if (engine::Image* image = blockImage.Get()) image->SetEnabled(false);
        isFilled = false;
    } else {
        // defaultSprite holds the piece that PlaceBlock stored, so a line highlight gives way to
        // the cell's own picture.
        ShowPiece(defaultSprite);
        isFilled = true;
    }
}

void Block::PlaceBlock(const engine::Sprite& sprite, const std::string& spriteTag) {
    if (engine::HitArea* hit = thisCollider.Get()) hit->SetEnabled(false);
    ShowPiece(sprite);
    defaultSprite = sprite;
    assignedSpriteTag = spriteTag;
    isFilled = true;
    isAvailable = false;
}

void Block::PlaceBlock(const std::string& spriteTag) {
    ThemeManager* theme = ThemeManager::Instance();
    PlaceBlock(theme ? theme->GetBlockSpriteWithTag(spriteTag) : engine::Sprite{}, spriteTag);
}

void Block::Clear() {
    ClearState();
    PlayClearEffects();
}

// defaultSprite keeps the old piece here; this does not show, because Reset hides the image of an
// available cell.
void Block::ClearState() {
    isFilled = false;
    isAvailable = true;
    if (engine::HitArea* hit = thisCollider.Get()) hit->SetEnabled(true);
    assignedSpriteTag = defaultSpriteTag;
    if (isBomb) {
        isBomb = false;
        ClearBomb();
    }
}

void Block::PlayClearEffects() {
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayHapticLight();
    PlayClearAnimations();
}

void Block::PlayClearAnimations() {
    if (engine::Image* bg = BackgroundImage()) {
        engine::Tweens::Kill(bg);
        // The background drops to 0.2 alpha, waits 0.3 s and is back to full at 0.65 s.
        bg->color = {1, 1, 1, 0.2f};
        engine::Tweens::Fade(bg, 1.0f, 0.35f).SetDelay(0.3f);
    }
    engine::Image* image = blockImage.Get();
    if (!image || !image->Enabled()) return;
    StopPieceAnimations();
    engine::Node* node = image->GetNode();
    if (engine::Node* cells = GetNode()->Parent(); cells && cells->Parent() && image->sprite)
        ClearEffects::Burst(*image, *cells->Parent());
    // The tweens can outlive the image, so the callbacks hold a handle and check it.
    engine::Handle<engine::Image> piece(image);
    // The fade hides the image at 0.3 s, before this ends at 0.35 s; going back to full scale is
    // therefore not seen.
    engine::Tweens::Scale(node, 0.0f, 0.35f).OnComplete([piece] {
        if (engine::Image* p = piece.Get()) {
            p->GetTransform().SetLocalScale(1.0f);
            p->sprite = {};
        }
    });
    engine::Tweens::Rotate(node, 90, 0.2f).OnComplete([node] {
        engine::Tweens::Rotate(node, 0, 0.15f);
    });
    engine::Tweens::Fade(image, 0.5f, 0.3f).OnComplete([piece] {
        if (engine::Image* p = piece.Get()) {
            p->SetEnabled(false);
            p->color.a = 1.0f;
        }
    });
}

// The handle is emptied first, so the cell lets go of the bomb at once and a second call does
// nothing; the node itself is destroyed when the shrink ends.
void Block::ClearBomb() {
    Bomb* bomb = thisBomb.Get();
    thisBomb.Reset();
    if (!bomb) return;
    // A defused bomb no longer counts down, even while it shrinks away.
    bomb->SetEnabled(false);
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayHapticHeavy();
    engine::Node* node = bomb->GetNode();
    engine::Tweens::Scale(node, 0.0f, 0.25f).OnComplete([node] { engine::Destroy(node); });
}

void Block::PlaceBomb(int remainCounter) {
    GamePlay* gamePlay = GamePlay::Instance();
    engine::Node* piece = blockImage ? blockImage->GetNode() : GetNode();
    // Leaves before any flag changes, so a failed placement keeps the cell as it was.
    if (!gamePlay || !gamePlay->bombTemplate) {
        engine::Log::Error("[Block] no bomb template: cannot place a bomb");
        return;
    }
    if (engine::HitArea* hit = thisCollider.Get()) hit->SetEnabled(false);
    engine::Node* node = engine::Instantiate(gamePlay->bombTemplate.Get(), piece);
    node->transform.SetAnchoredPosition({0, 0});
    node->transform.SetLocalScale(0.0f);
    Bomb* bomb = node->GetComponent<Bomb>();
    thisBomb = bomb;
    if (bomb) {
        // Set before the node is activated below, so the bomb starts with its own cell and
        // counter.
        bomb->SetCell(RowId, ColumnId);
        bomb->SetCounter(remainCounter);
    }
    node->SetActive(true);
    engine::Tweens::Scale(node, 1.0f, 0.25f);
    isFilled = true;
    isAvailable = false;
    isBomb = true;
}

void Block::ClearBombExplicitly() {
    isFilled = false;
    isBomb = false;
    isAvailable = true;
    if (engine::HitArea* hit = thisCollider.Get()) hit->SetEnabled(true);
    assignedSpriteTag = defaultSpriteTag;
    // A saved bomb's cell showed its background as a piece under the bomb; a free cell shows
    // none. The bomb, a child of the piece image, shrinks away on its own.
    if (engine::Image* image = blockImage.Get()) {
        StopPieceAnimations();
        image->SetEnabled(false);
    }
    ClearBomb();
}

// Falls back in steps: the model's live counter, then the mode's starting value, then 9 when there
// is no board or session.
int Block::GetRemainingCounter() const {
    const GamePlay* board = GamePlay::Instance();
    if (!board) return 9;
    if (auto counter = board->Model().BombCounter(RowId, ColumnId)) return *counter;
    const GameSession* session = board->Session();
    return session ? session->currentModeSettings.blastSettings.blastModeCounter : 9;
}
