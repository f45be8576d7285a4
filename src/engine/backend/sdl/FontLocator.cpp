/*
 * Finds a font face for a text by asking fontconfig which characters each face has. ForText tries
 * the requested family or the override, then families suited to the text's script, then general
 * ones, then the other installed fonts, and takes the first face that lacks nothing. Named lookups
 * go through Find, which remembers the outcome for each name and weight, failures included, so a
 * font installed later is not noticed for a name already asked. Finished answers are kept per text
 * in a second map.
 */
#include "engine/backend/sdl/FontLocator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/TextScript.h"
#include "engine/render/Utf8.h"

namespace engine::sdl {
namespace {

// Bounds only the per-text answers; the family entries are kept for the life of the locator.
constexpr std::size_t kTextCacheLimit = 4096;

struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
// Destroying a font set also destroys the patterns in it, so anything taken from them has to be
// copied out first.
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // UTF-8 bytes would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsFontFile(std::string_view name) {
    const std::string lower = Lower(name);
    return lower.ends_with(".ttf") || lower.ends_with(".otf") || lower.ends_with(".ttc");
}

// Fontconfig answers these aliases with a concrete family of another name, so FromFamily must not
// demand a name match for them.
bool IsGenericFamily(std::string_view name) {
    const std::string lower = Lower(name);
    return lower == "sans-serif" || lower == "sans" || lower == "serif" || lower == "monospace";
}

/// Characters a face must have for the text; shapers make do without joiners
/// and selectors, and every face has some space.
bool NeedsGlyph(char32_t cp) {
    return cp > 0x20 && cp != 0x7F && cp != 0xA0 && !TextScript::IsMark(cp);
}

// Counts occurrences, not distinct characters: an absent letter used twice counts as 2. Callers
// only test for 0.
int Missing(const FcCharSet* set, std::string_view text) {
    int missing = 0;
    std::size_t i = 0;
    char32_t cp = 0;
    while (Utf8::Next(text, i, cp)) missing += NeedsGlyph(cp) && !FcCharSetHasChar(set, cp) ? 1 : 0;
    return missing;
}

/// The Noto families that cover a script, best first.
std::vector<std::string_view> NotoFamiliesFor(std::string_view script) {
    if (script == "Arab") return {"Noto Sans Arabic", "Noto Naskh Arabic", "Noto Kufi Arabic"};
    if (script == "Hebr") return {"Noto Sans Hebrew"};
    if (script == "Deva") return {"Noto Sans Devanagari", "Noto Serif Devanagari"};
    if (script == "Beng") return {"Noto Sans Bengali"};
    if (script == "Guru") return {"Noto Sans Gurmukhi"};
    if (script == "Gujr") return {"Noto Sans Gujarati"};
    if (script == "Taml") return {"Noto Sans Tamil"};
    if (script == "Telu") return {"Noto Sans Telugu"};
    if (script == "Knda") return {"Noto Sans Kannada"};
    if (script == "Mlym") return {"Noto Sans Malayalam"};
    if (script == "Thai") return {"Noto Sans Thai"};
    if (script == "Geor") return {"Noto Sans Georgian"};
    if (script == "Armn") return {"Noto Sans Armenian"};
    if (script == "Hang") return {"Noto Sans CJK KR"};
    if (script == "Hani" || script == "Hira" || script == "Kana") return {"Noto Sans CJK JP"};
    // Any other script gets no special family, and ForText goes straight on to its general ones.
    return {};
}

// The string fontconfig hands out belongs to the pattern, so it is returned as a copy; an absent
// property gives an empty one.
std::string StringOf(FcPattern* p, const char* object, int n = 0) {
    FcChar8* s = nullptr;
    return FcPatternGetString(p, object, n, &s) == FcResultMatch ? reinterpret_cast<const char*>(s)
                                                                 : "";
}

int IntOf(FcPattern* p, const char* object, int fallback) {
    int v = 0;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// A pattern may list several names for one font, such as translations, so each is compared,
// ignoring case.
bool HasFamily(FcPattern* p, std::string_view family) {
    const std::string wanted = Lower(family);
    FcChar8* s = nullptr;
    for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &s) == FcResultMatch; ++n) {
        if (Lower(reinterpret_cast<const char*>(s)) == wanted) return true;
    }
    return false;
}

}  // namespace

struct FontLocator::Impl {
    // Both members are set or both are empty, so a caller that has checked the face may use the
    // charset.
    struct Entry {
        std::optional<FontFace> face;
        CharSetPtr charset;
    };

    // Entries are never erased, and a rehash does not move them, so the references Find returns
    // stay valid while further families are added.
    std::unordered_map<std::string, Entry> families;
    std::unordered_map<std::string, std::optional<FontFace>> texts;
    std::unordered_set<std::string> warned;

    const Entry& Find(std::string_view family, bool bold) {
        std::string key = Lower(family) + (bold ? "|b" : "|r");
        if (auto it = families.find(key); it != families.end()) return it->second;
        Entry e = IsFontFile(family) ? FromFile(family, bold) : FromFamily(family, bold);
        return families.emplace(std::move(key), std::move(e)).first->second;
    }

    // The last value of the face says that bold was asked for but not found in the face. With
    // canBold false the face's own weight is ignored, so every bold request sets it.
    static Entry FromFace(FcPattern* p, bool bold, bool canBold) {
        Entry e;
        FcCharSet* set = nullptr;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &set) != FcResultMatch) return e;
        // The charset belongs to the pattern; the copy holds its own reference and so outlives it.
        e.charset.reset(FcCharSetCopy(set));
        const bool boldFace =
            canBold && IntOf(p, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
        e.face = FontFace{StringOf(p, FC_FILE), IntOf(p, FC_INDEX, 0), StringOf(p, FC_FAMILY),
                          bold && !boldFace};
        return e;
    }

    static Entry FromFamily(std::string_view family, bool bold) {
        PatternPtr pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // Both substitutions must precede the match: the first applies the configured rules and
        // aliases, the second fills in what is still unset.
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
        // Fontconfig returns its closest font even when the family is not installed, so a match
        // under another name counts as not found.
        if (!match || (!HasFamily(match.get(), family) && !IsGenericFamily(family))) return {};
        return FromFace(match.get(), bold, true);
    }

    static Entry FromFile(std::string_view name, bool bold) {
        std::filesystem::path file(name);
        // A relative name that cannot be resolved becomes an empty path, which ends as an empty
        // entry below.
        if (!file.is_absolute()) file = Resources::Resolve(name).value_or(std::filesystem::path{});
        std::error_code ec;
        if (file.empty() || !std::filesystem::exists(file, ec)) return {};
        int count = 0;
        // Index 0 reads the first face only, even from a collection.
        PatternPtr p(
            FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count));
        return p ? FromFace(p.get(), bold, false) : Entry{};
    }

    /// Any installed font with every character, Noto families first.
    static std::optional<FontFace> AnyCovering(std::string_view text, bool bold) {
        CharSetPtr chars(FcCharSetCreate());
        std::size_t i = 0;
        char32_t cp = 0;
        while (Utf8::Next(text, i, cp)) {
            if (NeedsGlyph(cp)) FcCharSetAddChar(chars.get(), cp);
        }
        PatternPtr pattern(FcPatternCreate());
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        // FcFalse keeps the list untrimmed, so fonts adding no coverage beyond earlier ones are
        // still tried.
        FontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
        if (!sorted) return std::nullopt;
        for (const bool notoOnly : {true, false}) {
            for (int n = 0; n < sorted->nfont; ++n) {
                FcPattern* font = sorted->fonts[n];
                if (notoOnly && !StringOf(font, FC_FAMILY).starts_with("Noto")) continue;
                Entry e = FromFace(font, bold, true);
                // Sorting only ranks by closeness, so coverage is checked for each font.
                if (e.face && Missing(e.charset.get(), text) == 0) return e.face;
            }
        }
        return std::nullopt;
    }

    void WarnOnce(const std::string& key, const std::string& message) {
        if (warned.insert(key).second) Log::Warning(message);
    }
};

FontLocator::FontLocator(std::string fontOverride)
    : override_(std::move(fontOverride)), impl_(std::make_unique<Impl>()) {
    FcInit();
}

// Defined here because destroying the Impl needs its complete type.
FontLocator::~FontLocator() = default;

// Ignores the override and tries no fallback, unlike ForText.
std::optional<FontFace> FontLocator::Family(std::string_view family, bool bold) {
    return impl_->Find(family, bold).face;
}

std::optional<FontFace> FontLocator::ForText(std::string_view family, bool bold,
                                             std::string_view text) {
    const std::string_view requested = override_.empty() ? family : std::string_view(override_);
    // The bold literal is split because a hex escape takes every hex digit after it: "\x1fb" would
    // be read as one character.
    std::string key = std::string(requested) +
                      (bold ? "\x1f"
                              "b\x1f"
                            : "\x1f"
                              "r\x1f") +
                      std::string(text);
    if (auto it = impl_->texts.find(key); it != impl_->texts.end()) return it->second;
    // Drops all answers at once; they are returned by value, so no caller is left with a dangling
    // one.
    if (impl_->texts.size() >= kTextCacheLimit) impl_->texts.clear();

    const Impl::Entry& primary = impl_->Find(requested, bold);
    if (!primary.face)
        impl_->WarnOnce("family:" + std::string(requested),
                        "[SDL] font \"" + std::string(requested) + "\" is not installed");
    std::optional<FontFace> chosen;
    if (primary.face && Missing(primary.charset.get(), text) == 0) chosen = primary.face;
    const TextScript script = TextScript::Detect(text);
    std::vector<std::string_view> candidates = NotoFamiliesFor(script.tag);
    for (std::string_view general : {"Noto Sans", "Noto Sans CJK JP", "DejaVu Sans"})
        candidates.push_back(general);
    // One face must cover the whole text. Arabic text in a family without Arabic letters tries the
    // three Arabic families in order, then the general ones; a space or mark never rules a face
    // out.
    for (std::size_t k = 0; !chosen && k < candidates.size(); ++k) {
        const Impl::Entry& e = impl_->Find(candidates[k], bold);
        if (e.face && Missing(e.charset.get(), text) == 0) chosen = e.face;
    }
    if (!chosen) chosen = Impl::AnyCovering(text, bold);
    if (!chosen) {
        impl_->WarnOnce("cover:" + std::string(script.tag),
                        "[SDL] no installed font has every character of a text in script " +
                            std::string(script.tag));
        // An incomplete face is better than none. The result is still empty if not even sans-serif
        // gives a face, and that answer is cached too.
        chosen = primary.face ? primary.face : impl_->Find("sans-serif", bold).face;
    }
    return impl_->texts.emplace(std::move(key), chosen).first->second;
}

}  // namespace engine::sdl
