/*
 * Turns a label's text and style into a white texture that is cached under a key made from both.
 * On a miss, Render settles the pixel size, Layout breaks the text into lines and cuts these into
 * single-font pieces, Draw paints the pieces onto one surface, and Store uploads it and keeps the
 * result. Measuring and drawing share open fonts whose direction and script are settings on the
 * font itself, so Shape has to run for a piece before each of its measurements or renderings.
 * BeginFrame advances the frame count by which unused labels age.
 */
#include "engine/backend/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/Utf8.h"

namespace engine::sdl {
namespace {

// Each open font is inserted at a cost of 1, so this budget counts fonts, not bytes.
constexpr std::size_t kOpenFonts = 48;
constexpr SDL_Color kWhite{255, 255, 255, 255};
/// Font files up to this size are read once and opened from memory at every
/// size: reading glyphs from the file costs a seek and a read each.
constexpr std::uintmax_t kFontFileInMemory = 32u << 20;

std::string KeyOf(std::string_view text, const TextStyle& s) {
    std::string key(text);
    key += '\x1f';
    key += s.family;
    key += '\x1f';
    // The box enters the key only where it can change the result: the width when wrapping or
    // fitting, the height when fitting. Otherwise it is 0, so a plain label keeps its texture when
    // its box is resized.
    const int boxW = s.wrap || s.bestFit ? static_cast<int>(s.boxWidth) : 0;
    const int boxH = s.bestFit ? static_cast<int>(s.boxHeight) : 0;
    for (int v : {s.pixelSize, s.bestFit ? s.minPixelSize : 0, boxW, boxH,
                  static_cast<int>(s.align), static_cast<int>(std::lround(s.lineSpacing * 1000)),
                  (s.bold ? 1 : 0) | (s.wrap ? 2 : 0) | (s.hinted ? 4 : 0)}) {
        key += std::to_string(v);
        key += ',';
    }
    return key;
}

/// Kana and ideographs mix within Japanese words; one font serves them all.
std::string_view ScriptGroup(char32_t cp) {
    // Marks get an empty group, so a combining mark never starts a new piece and stays with its
    // base character.
    const std::string_view tag =
        TextScript::IsMark(cp) ? std::string_view{} : TextScript::Of(cp).tag;
    return tag == "Hira" || tag == "Kana" ? std::string_view("Hani") : tag;
}

SurfacePtr NewSurface(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

/// Copies (no blending) so the white glyphs keep their own alpha.
void Place(SDL_Surface* part, SDL_Surface* into, int x, int y) {
    // Blending white of alpha 128 onto the clear surface would store a grey of about 128 with
    // alpha 128, and drawing the texture would then darken it a second time.
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    SDL_Rect at{x, y, part->w, part->h};
    SDL_BlitSurface(part, nullptr, into, &at);
}

}  // namespace

// The first line takes ascent plus descent and each further line adds one advance: ascent 12,
// descent 4 and advance 20 over three lines give 16 + 40 = 56. A block without lines counts as one
// line.
float TextRenderer::Block::Height() const {
    const float lineCount = static_cast<float>(std::max<std::size_t>(lines.size(), 1));
    return static_cast<float>(ascent + descent) + advance * (lineCount - 1);
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontOverride)
    : renderer_(renderer),
      fonts_(std::move(fontOverride)),
      openFonts_(kOpenFonts),
      images_(kBudgetBytes),
      software_(PixelTexture::DrawsInSoftware(renderer)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Errorf("[SDL] cannot start SDL_ttf: {}", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // Members are destroyed only after this body ends, so the fonts are closed here by hand,
    // before TTF_Quit shuts down the library they belong to.
    images_.Clear();
    openFonts_.Clear();
    if (ttfReady_) TTF_Quit();
}

bool TextRenderer::ShapesComplexScripts() const {
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    return ttfReady_ && (major | minor | patch) != 0;
}

void TextRenderer::Clear() {
    // Only textures depend on the renderer; open fonts and font file bytes stay usable.
    images_.Clear();
}

void TextRenderer::BeginFrame() {
    peakBytes_ = std::max(peakBytes_, images_.Cost());
    ++frame_;
    images_.SetTick(frame_);
    // The guard keeps the unsigned subtraction from wrapping during the first kIdleFrames frames;
    // at frame 601 the limit is frame 1.
    if (frame_ > kIdleFrames) images_.DropUnusedSince(frame_ - kIdleFrames, kKeptBytes);
}

TextImage TextRenderer::Render(std::string_view text, const TextStyle& style) {
    std::string key = KeyOf(text, style);
    if (PixelTexture* hit = images_.Find(key))
        return {hit->Get(), hit, hit->Width(), hit->Height()};
    if (!ttfReady_) return {};
    ++rendered_;
    // Decided once for the whole text, so all its lines share one base direction even after
    // wrapping.
    const bool rightToLeft = TextScript::IsRightToLeftParagraph(text);
    Block block;
    const int size = style.bestFit ? FitSize(text, style, rightToLeft, block) : style.pixelSize;
    // FitSize leaves a layout behind only when the style's own size fits. A style without best
    // fit, or a text shrunk from, say, 24 to 18, is laid out here at the final size.
    if (block.lines.empty()) Layout(text, Pass{style, size, rightToLeft}, block);
    return Store(std::move(key), Draw(block, style.align));
}

bool TextRenderer::Holds(std::string_view text, const TextStyle& style) {
    return images_.Find(KeyOf(text, style)) != nullptr;
}

TextImage TextRenderer::Store(std::string key, SurfacePtr surface) {
    // Noted before the surface is moved away: no surface means there was nothing to draw, while a
    // surface without a texture is an upload failure to log.
    const bool made = surface != nullptr;
    PixelTexture entry(renderer_, std::move(surface), software_, false);
    if (made && !entry.Get()) Log::Errorf("[SDL] cannot make a text texture: {}", SDL_GetError());
    // An empty entry remembers that the text draws nothing.
    const std::size_t bytes = entry.Bytes() + 1;
    // The extra byte gives an empty entry a cost too, so it counts against the budget. The size is
    // read before the entry is moved from.
    PixelTexture& stored = images_.Insert(std::move(key), std::move(entry), bytes);
    if (!stored.Get()) return {};
    return {stored.Get(), &stored, stored.Width(), stored.Height()};
}

TTF_Font* TextRenderer::Open(const FontFace& face, int pixelSize, bool hinted) {
    pixelSize = std::max(1, pixelSize);
    // Synthetic bold and hinting are set on the font object, so each combination needs its own
    // entry besides file, face index and size.
    std::string key = face.file + '#' + std::to_string(face.index) + '#' +
                      std::to_string(pixelSize) + (face.syntheticBold ? "b" : "") +
                      (hinted ? "" : "u");
    if (FontPtr* hit = openFonts_.Find(key)) return hit->get();
    // SDL reads straight from these bytes without copying them, so they must stay in fontFiles_
    // while the font is open. The argument 1 frees the stream with the font, not the bytes.
    const std::vector<char>* bytes = FontFile(face.file);
    FontPtr font(bytes ? TTF_OpenFontIndexRW(
                             SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1,
                             pixelSize, face.index)
                       : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index));
    if (!font) {
        Log::Errorf("[SDL] cannot open font {}: {}", face.file, TTF_GetError());
        return nullptr;
    }
    if (face.syntheticBold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    if (!hinted) TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
    return openFonts_.Insert(std::move(key), std::move(font), 1).get();
}

const std::vector<char>* TextRenderer::FontFile(const std::string& file) {
    if (const auto it = fontFiles_.find(file); it != fontFiles_.end()) return &it->second;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Null is no failure for Open, which then opens the font by its path.
    if (ec || size == 0 || size > kFontFileInMemory) return nullptr;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return nullptr;
    // Elements of an unordered_map keep their address when it grows, so pointers handed out
    // earlier stay valid.
    return &fontFiles_.emplace(file, std::move(bytes)).first->second;
}

void TextRenderer::Shape(TTF_Font* font, std::string_view text, bool rightToLeft) {
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    const std::string script(TextScript::Detect(text).tag);
    // A refused script name is reported once per renderer; the text is still measured and drawn.
    if (TTF_SetFontScriptName(font, script.c_str()) != 0 && !shapingWarned_) {
        shapingWarned_ = true;
        Log::Warningf("[SDL] text shaping unavailable ({}); complex scripts will look wrong",
                      TTF_GetError());
    }
}

void TextRenderer::Pieces(std::string_view line, const Pass& pass, std::vector<Piece>& out) {
    out.clear();
    std::vector<DirectionRun> runs;
    DirectionRuns::Split(line, pass.rightToLeft, runs);
    for (const DirectionRun& run : runs) AddRun(run, pass, out);
}

/// Cuts a run where the script changes (characters of no script stay with
/// what they follow); a right-to-left run shows its pieces in reverse.
void TextRenderer::AddRun(const DirectionRun& run, const Pass& pass, std::vector<Piece>& out) {
    // Marks where this run's pieces begin, so that the reversal below leaves earlier runs in
    // place.
    const std::size_t first = out.size();
    std::size_t start = 0, i = 0;
    std::string_view current;
    char32_t cp = 0;
    for (std::size_t at = 0; Utf8::Next(run.text, i, cp); at = i) {
        const std::string_view group = ScriptGroup(cp);
        if (group.empty() || group == current) continue;
        // Characters before the first script have no group to differ from, so they join the first
        // piece. In "abかカ" the cut falls at か, where `at` is 2; カ shares its group, which gives
        // "ab" and "かカ".
        if (!current.empty()) {
            AddPiece(run.text.substr(start, at - start), run.rightToLeft, pass, out);
            start = at;
        }
        current = group;
    }
    AddPiece(run.text.substr(start), run.rightToLeft, pass, out);
    if (run.rightToLeft) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void TextRenderer::AddPiece(std::string_view text, bool rightToLeft, const Pass& pass,
                            std::vector<Piece>& out) {
    if (text.empty()) return;
    const std::optional<FontFace> face = fonts_.ForText(pass.style.family, pass.style.bold, text);
    TTF_Font* font = face ? Open(*face, pass.pixelSize, pass.style.hinted) : nullptr;
    // Text for which no font can be opened is left out and takes up no width.
    if (!font) return;
    // Neighbours in one font are shaped as one piece, so kerning spans them.
    // Pieces of a run arrive in logical order, so the text simply grows.
    if (!out.empty() && out.back().font == font && out.back().rightToLeft == rightToLeft) {
        out.back().text += text;
    } else {
        // The width stays 0 until Layout measures the piece, since later text may still be added
        // to it.
        out.push_back({std::string(text), rightToLeft, font, 0});
    }
}

int TextRenderer::MeasureLine(std::string_view line, const Pass& pass) {
    std::vector<Piece> pieces;
    Pieces(line, pass, pieces);
    int width = 0;
    for (Piece& p : pieces) {
        Shape(p.font, p.text, p.rightToLeft);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h) == 0) width += w;
    }
    return width;
}

// Adds to `out` and takes maxima with what it holds, so the block passed in must be empty.
void TextRenderer::Layout(std::string_view text, const Pass& pass, Block& out) {
    std::vector<std::string_view> lines;
    const auto measure = [&](std::string_view line) {
        return static_cast<float>(MeasureLine(line, pass));
    };
    LineBreaker::Break(text, pass.style.wrap ? pass.style.boxWidth : 0.0f, measure, lines);
    int lineSkip = 0;
    for (std::string_view line : lines) {
        std::vector<Piece>& pieces = out.lines.emplace_back();
        Pieces(line, pass, pieces);
        int width = 0;
        for (Piece& p : pieces) {
            Shape(p.font, p.text, p.rightToLeft);
            int h = 0;
            TTF_SizeUTF8(p.font, p.text.c_str(), &p.width, &h);
            width += p.width;
            out.ascent = std::max(out.ascent, TTF_FontAscent(p.font));
            // SDL_ttf reports the descent as a negative number below the baseline: -5 becomes 5.
            out.descent = std::max(out.descent, -TTF_FontDescent(p.font));
            lineSkip = std::max(lineSkip, TTF_FontLineSkip(p.font));
        }
        out.widths.push_back(width);
        out.width = std::max(out.width, width);
    }
    // The largest line skip of the whole block spaces all lines evenly, even when only one of them
    // uses a taller font.
    out.advance = static_cast<float>(lineSkip) * pass.style.lineSpacing;
}

int TextRenderer::FitSize(std::string_view text, const TextStyle& style, bool rightToLeft,
                          Block& whenWhole) {
    // Half a pixel of tolerance lets a block 200 wide fit a box of 199.5.
    const auto fits = [&](int size, Block& block) {
        Layout(text, Pass{style, size, rightToLeft}, block);
        return static_cast<float>(block.width) <= style.boxWidth + 0.5f &&
               block.Height() <= style.boxHeight + 0.5f;
    };
    // A minimum above the style's size is lowered to it, so `lo` never exceeds `hi`.
    int lo = std::max(1, std::min(style.minPixelSize, style.pixelSize));
    int hi = std::max(lo, style.pixelSize);
    // Most labels fit at their own size: that layout is the one to draw.
    if (fits(hi, whenWhole)) return hi;
    // Render takes a block with lines as finished, so the layout that did not fit must be cleared.
    whenWhole = Block{};
    // Largest size that fits; the smallest allowed when none does.
    while (lo < hi - 1) {
        // `hi` is known not to fit, and `lo` either fits or is the minimum. From 10 to 24 with 18
        // the largest that fits, it tries 17, 20, 18 and 19, then returns 18.
        const int mid = lo + (hi - lo) / 2;
        Block trial;
        if (fits(mid, trial))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

SurfacePtr TextRenderer::Draw(const Block& block, LineAlign align) {
    if (block.width <= 0) return nullptr;
    SurfacePtr out = NewSurface(block.width, static_cast<int>(std::ceil(block.Height())));
    if (!out) return nullptr;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        // The room this line leaves in the block: a line of 60 in a block of 100 starts at 20 when
        // centred and at 40 when right-aligned.
        const int slack = block.width - block.widths[i];
        int x = align == LineAlign::Left ? 0 : align == LineAlign::Center ? slack / 2 : slack;
        // Rounded from the full product, so errors do not add up: an advance of 19.2 puts the
        // lines at 0, 19, 38 and 58.
        const int top = static_cast<int>(std::lround(block.advance * static_cast<float>(i)));
        for (const Piece& p : block.lines[i]) {
            Shape(p.font, p.text, p.rightToLeft);
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(p.font, p.text.c_str(), kWhite));
            if (glyphs)
                Place(glyphs.get(), out.get(), x, top + block.ascent - TTF_FontAscent(p.font));
            // Moves on by the measured width even if rendering the piece failed, so those after it
            // keep their places.
            x += p.width;
        }
    }
    return out;
}

}  // namespace engine::sdl
