// Sprite sizes read from files: plain pixel sizes are taken, anything that is
// not a size from 1 to 8192 pixels is refused with a log line naming the file.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ImageSizeReader.h"
#include "support/LogCapture.h"

namespace {

using engine::ImageSizeReader;

// Builds only the start of a PNG: the signature, the IHDR chunk's length and type, and the two
// sizes, 24 bytes in all.
std::string Png(unsigned w, unsigned h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length is needed because the text begins with zero bytes, at which a plain C
    // string would end.
    b += std::string("\0\0\0\rIHDR", 8);
    // PNG stores sizes with the high byte first, so 8193 becomes 00 00 20 01.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    return b;
}

TEST(ImageSizeReaderTest, SvgSizesOutsideWhatWeDrawAreRefusedWithTheirFile) {
    // Each side is judged alone: a refused width gives 0 while a good height is kept. A viewBox
    // wins over a width attribute, and its origin does not affect the size. A size that is absent
    // or cut off gives 0 without a log line, and stroke-width is not taken for width.
    struct Case {
        const char* svg;
        int width, height;
        bool logged;
    } cases[] = {
        {R"(<svg width="64" height="32">)", 64, 32, false},
        {R"(<svg width="64px" height='32.4'>)", 64, 32, false},
        {R"(<svg viewBox="0 0 120 80">)", 120, 80, false},
        {R"(<svg viewBox="-5,-5, 120,80" width="10">)", 120, 80, false},
        {R"(<svg width="." height="10">)", 0, 10, true},
        {R"(<svg width="99999999999" height="10">)", 0, 10, true},
        {R"(<svg width="8193" height="8192">)", 0, 8192, true},
        {R"(<svg width="-4" height="nan">)", 0, 0, true},
        {R"(<svg width="1e400" height="inf">)", 0, 0, true},
        {R"(<svg width="50%" height="10em">)", 0, 0, true},
        {R"(<svg viewBox="0 0 1e309 5">)", 0, 0, true},
        {R"(<svg stroke-width="3" height="7">)", 0, 7, false},
        {R"(<svg width="12)", 0, 0, false},
        {"no svg element", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        // A fresh capture for each case keeps earlier errors from counting for this one.
        testsupport::LogCapture log;
        const engine::ImageSize s = ImageSizeReader::FromSvg(c.svg, "sprites/x.svg");
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "sprites/x.svg:"), c.logged);
    }
}

TEST(ImageSizeReaderTest, PngHeadersBeyondTheLimitAreRefused) {
    // The first pair goes into the header and the second is the expected result; the last case
    // uses values that would be negative in a signed 32-bit integer.
    struct Case {
        unsigned w, h;
        int width, height;
    } cases[] = {
        {32, 16, 32, 16}, {8192, 1, 8192, 1}, {8193, 1, 0, 1}, {0xffffffffu, 0x80000000u, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const engine::ImageSize s = ImageSizeReader::FromPng(Png(c.w, c.h), "sprites/x.png");
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
    // Data that ends before the sizes gives width 0.
    EXPECT_EQ(ImageSizeReader::FromPng("\x89PNG short", "sprites/x.png").width, 0);
}

}  // namespace
