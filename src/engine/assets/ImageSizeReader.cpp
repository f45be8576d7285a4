/*
 * Finds the pixel size of an image from its raw bytes without decoding the picture. For SVG text
 * it scans the opening tag as plain characters, with no XML parser, and falls back to the viewBox
 * when a side is missing or unusable. For PNG it reads two numbers at fixed offsets. Both routes
 * end in Side, which rounds, checks the range and logs a refusal.
 */
#include "engine/assets/ImageSizeReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The quoted value of attribute `name` in an element's opening tag, or empty.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        // The name must follow white space, so a search for "width" passes over the tail of
        // "stroke-width".
        if (at == 0 || !IsSpace(tag[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

/// A number at the front of `text`; `text` is advanced past it.
std::optional<double> TakeNumber(std::string_view& text) {
    while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On failure `text` has lost only its leading spaces and commas. Infinity and NaN parse as
    // numbers, hence the finite check.
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

/// A side in whole pixels, or 0 (logged) when the value is not one we can hold.
int Side(std::optional<double> value, std::string_view what, std::string_view shown,
         std::string_view path) {
    // The lower bound is 0.5 because that is the least value that rounds to 1. The range is tested
    // before the conversion, so a huge value never reaches the cast to int.
    if (value && *value >= 0.5 && *value <= ImageSizeReader::kMaxSide)
        return static_cast<int>(std::lround(*value));
    Log::Errorf("[Resources] {}: {} \"{}\" is not a size from 1 to {} pixels; size unknown", path,
                what, shown, ImageSizeReader::kMaxSide);
    return 0;
}

// A missing attribute gives 0 without a log line; a present but unusable one is logged. "24px"
// leaves "px" after the number and yields 24, while "100%" leaves "%" and is refused.
int LengthAttribute(std::string_view tag, std::string_view name, std::string_view path) {
    const auto text = Attribute(tag, name);
    if (!text) return 0;
    std::string_view rest = *text;
    auto value = TakeNumber(rest);
    if (rest != "" && rest != "px") value.reset();
    return Side(value, name, *text, path);
}

}  // namespace

ImageSize ImageSizeReader::FromSvg(std::string_view text, std::string_view path) {
    const std::size_t open = text.find("<svg");
    if (open == std::string_view::npos) return {};
    const std::size_t close = text.find('>', open);
    const std::string_view tag =
        text.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
    ImageSize size{LengthAttribute(tag, "width", path), LengthAttribute(tag, "height", path)};
    // If either side is still 0, a viewBox replaces both sides, so width and height come from the
    // same source.
    if (size.width != 0 && size.height != 0) return size;
    const auto viewBox = Attribute(tag, "viewBox");
    if (!viewBox) return size;
    std::string_view rest = *viewBox;
    // The first two numbers are the origin and are read only to step past them: "0 0 24 32" gives
    // 24 by 32. Once a number fails, the later ones stay empty and Side reports them.
    const bool origin = TakeNumber(rest) && TakeNumber(rest);
    const auto w = origin ? TakeNumber(rest) : std::nullopt;
    const auto h = w ? TakeNumber(rest) : std::nullopt;
    return {Side(w, "viewBox width", *viewBox, path), Side(h, "viewBox height", *viewBox, path)};
}

ImageSize ImageSizeReader::FromPng(std::string_view bytes, std::string_view path) {
    // The height's last byte is at index 23, so 24 bytes are the least that be32 can read from.
    // Other data gives an unknown size without a log line.
    if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG") return {};
    auto be32 = [&](std::size_t i) {
        std::uint32_t v = 0;
        // Big-endian, and cast to unsigned char so that bytes above 127 do not sign-extend: 0, 0,
        // 1, 0 gives 256.
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[i + k]);
        return static_cast<double>(v);
    };
    const double w = be32(16), h = be32(20);
    return {Side(w, "width", std::to_string(static_cast<std::uint64_t>(w)), path),
            Side(h, "height", std::to_string(static_cast<std::uint64_t>(h)), path)};
}

}  // namespace engine
