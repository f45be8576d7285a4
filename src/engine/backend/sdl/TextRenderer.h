#pragma once
// Renders labels to textures with SDL_ttf, shaped by HarfBuzz. Each line is
// split into runs of one direction, each run into pieces of one script with a
// font that has its glyphs (so "Level 5: हिन्दी" takes its Latin from one
// family and its Devanagari from another); every piece is shaped with its
// script and direction, and the pieces are placed left to right in visual
// order on a shared baseline. Lines are broken at the wrap width, spaced by
// the line spacing and aligned within the block; best fit shrinks the size
// until the block fits its box. Text is rendered white and tinted when drawn,
// so colour changes reuse the texture. Textures and open fonts are kept under
// budgets, least recently used first, and a label no frame has drawn for
// kIdleFrames drawn frames is dropped once more than kKeptBytes are held;
// font files are read once and opened from memory at each size.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/LruCache.h"
#include "engine/backend/sdl/PixelTexture.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/DirectionRuns.h"
#include "engine/render/TextScript.h"

namespace engine::sdl {

enum class LineAlign { Left, Center, Right };

struct TextStyle {
    std::string_view family;
    bool bold = false;
    /// Font size in pixels (the em square), and the smallest best fit may go to.
    int pixelSize = 16;
    int minPixelSize = 16;
    bool bestFit = false;
    bool wrap = true;
    /// The box the text is laid out in, pixels.
    float boxWidth = 0;
    float boxHeight = 0;
    LineAlign align = LineAlign::Left;
    float lineSpacing = 1.0f;
    /// Glyph outlines fitted to the pixel grid. A rendering that is drawn scaled
    /// (a label whose size a tween changes) goes without: the fitting program
    /// runs afresh at every new size and costs most of a first rendering there,
    /// and scaling undoes what it fits.
    bool hinted = true;
};

struct TextImage {
    SDL_Texture* texture = nullptr;
    /// The texture with the parts that show, for unscaled copies.
    PixelTexture* source = nullptr;
    int width = 0;
    int height = 0;
};

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, std::string fontOverride);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// White text with straight alpha; no texture when nothing can be drawn.
    /// The texture is valid until the next call.
    TextImage Render(std::string_view text, const TextStyle& style);
    /// True when Render would find the text at this style made already (a use).
    bool Holds(std::string_view text, const TextStyle& style);
    /// True when labels made ahead would not push out the ones on show.
    bool HasRoomAhead() const { return images_.Cost() + kKeptBytes < kBudgetBytes; }
    /// True when SDL_ttf shapes with HarfBuzz (scripts and directions applied).
    bool ShapesComplexScripts() const;
    /// Drops every texture (the renderer lost them).
    void Clear();
    /// Labels laid out and rendered so far (each costs glyph rasters and a texture).
    std::uint64_t Rendered() const { return rendered_; }
    /// Starts a drawn frame: labels not drawn for long are let go.
    void BeginFrame();
    /// Bytes of the label textures held now, and the most held at the start of a frame.
    std::size_t Bytes() const { return images_.Cost(); }
    std::size_t PeakBytes() const { return peakBytes_; }

    static constexpr std::size_t kBudgetBytes = 24u << 20;
    static constexpr std::size_t kKeptBytes = 4u << 20;
    static constexpr std::uint64_t kIdleFrames = 600;

private:
    /// A stretch of one line drawn with one font in one direction.
    struct Piece {
        std::string text;
        bool rightToLeft = false;
        TTF_Font* font = nullptr;
        int width = 0;
    };
    /// What a layout pass is done with.
    struct Pass {
        const TextStyle& style;
        int pixelSize;
        bool rightToLeft;
    };
    struct Block {
        std::vector<std::vector<Piece>> lines;
        std::vector<int> widths;
        int width = 0;
        int ascent = 0;
        int descent = 0;
        float advance = 0;
        float Height() const;
    };

    TTF_Font* Open(const FontFace& face, int pixelSize, bool hinted);
    /// The bytes of a font file read once; null when it is too large or unreadable.
    const std::vector<char>* FontFile(const std::string& file);
    void Shape(TTF_Font* font, std::string_view text, bool rightToLeft);
    void Pieces(std::string_view line, const Pass& pass, std::vector<Piece>& out);
    void AddRun(const DirectionRun& run, const Pass& pass, std::vector<Piece>& out);
    void AddPiece(std::string_view text, bool rightToLeft, const Pass& pass,
                  std::vector<Piece>& out);
    int MeasureLine(std::string_view line, const Pass& pass);
    void Layout(std::string_view text, const Pass& pass, Block& out);
    /// The largest size from the smallest allowed up to the style's at which the
    /// text fits its box; when that is the style's own size, `whenWhole` holds
    /// its layout (else it is left empty).
    int FitSize(std::string_view text, const TextStyle& style, bool rightToLeft, Block& whenWhole);
    SurfacePtr Draw(const Block& block, LineAlign align);
    TextImage Store(std::string key, SurfacePtr surface);

    SDL_Renderer* renderer_;
    FontLocator fonts_;
    bool ttfReady_ = false;
    bool shapingWarned_ = false;
    /// Outlives the fonts opened from it (declared before them).
    std::unordered_map<std::string, std::vector<char>> fontFiles_;
    LruCache<FontPtr> openFonts_;
    LruCache<PixelTexture> images_;
    bool software_;
    std::uint64_t rendered_ = 0;
    std::uint64_t frame_ = 0;
    std::size_t peakBytes_ = 0;
};

}  // namespace engine::sdl
