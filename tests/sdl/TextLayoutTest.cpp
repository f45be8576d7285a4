/*
 * Runs tables of strings through the engine's text helpers for line breaking, direction runs,
 * script detection and UTF-8 decoding, with no window or font involved. Each test calls its helper
 * directly and compares the whole result with the expected one. Line breaking gets its widths from
 * Monospace, which walks the text with the same decoder that the last test checks, so a decoding
 * error can show up as a wrong break too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DirectionRuns.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/TextScript.h"
#include "engine/render/Utf8.h"

namespace {

using engine::DirectionRun;

/// Every code point ten units wide.
float Monospace(std::string_view s) {
    std::size_t i = 0;
    char32_t cp = 0;
    // Counts code points, not bytes, so three ideographs measure 30 although they take nine bytes.
    float w = 0;
    while (engine::Utf8::Next(s, i, cp)) w += 10;
    return w;
}

TEST(LineBreakerTest, BreaksAtSpacesBetweenIdeographsAndAtNewlines) {
    // A width of 0 turns wrapping off. A line may fill the width exactly, and spaces at a break
    // belong to neither line. A word wider than the limit stays whole. In the closing mark case a
    // plain cut at 30 would start the second line with the mark, so the ideograph before it moves
    // down as well.
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"words", "one two three", 75, {"one two", "three"}},
        {"exact fit", "one two", 70, {"one two"}},
        {"runs of spaces", "a   b", 10, {"a", "b"}},
        {"long word on its own line", "abcdefghij klm", 50, {"abcdefghij", "klm"}},
        {"newlines, no wrap", "a b\n\nc", 0, {"a b", "", "c"}},
        {"newlines and wrap", "aa bb\ncc", 30, {"aa", "bb", "cc"}},
        {"ideographs", "日本語のテキスト", 30, {"日本語", "のテキ", "スト"}},
        {"no break before a closing mark", "日本語、です", 30, {"日本", "語、で", "す"}},
        {"empty", "", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string_view> lines;
        engine::LineBreaker::Break(c.text, c.width, Monospace, lines);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(DirectionRunsTest, SplitsMixedLinesIntoRunsInVisualOrder) {
    // The flag beside the line is an input, the direction of the paragraph; the flags inside the
    // runs are results. Runs are listed from left to right as seen, but the text inside a run
    // keeps its written order. That is why "12" comes first in a right-to-left line and the Arabic
    // word after it still ends with its space.
    struct Case {
        const char* what;
        std::string line;
        bool rightToLeft;
        std::vector<DirectionRun> runs;
    } cases[] = {
        {"Latin", "Hello", false, {{"Hello", false}}},
        {"Arabic", "العربية", true, {{"العربية", true}}},
        {"number after an Arabic word", "المستوى 12", true, {{"12", false}, {"المستوى ", true}}},
        {"Arabic inside English",
         "Score: عربي 5",
         false,
         {{"Score: ", false}, {"عربي", true}, {" 5", false}}},
        {"brackets take the line's direction", "(مرحبا)", true, {{"(مرحبا)", true}}},
        {"Latin inside Arabic",
         "أهلا Tessivo يا",
         true,
         {{" يا", true}, {"Tessivo", false}, {"أهلا ", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DirectionRun> runs;
        engine::DirectionRuns::Split(c.line, c.rightToLeft, runs);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(TextScriptTest, DetectsTheScriptToShapeWith) {
    // Latin letters and digits do not outweigh another script later in the text, as the "Level 5"
    // case shows. Text without letters, or with malformed bytes before Latin ones, comes out as
    // Latin.
    struct Case {
        std::string text;
        std::string_view tag;
        bool rightToLeft;
    } cases[] = {
        {"Hello", "Latn", false},           {"Привет", "Cyrl", false}, {"हिन्दी", "Deva", false},
        {"العربية", "Arab", true},          {"日本語", "Hani", false}, {"ひらがな", "Hira", false},
        {"Level 5: हिन्दी", "Deva", false},  {"123 !?", "Latn", false}, {"שלום", "Hebr", true},
        {"\xff\xfe broken", "Latn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::TextScript s = engine::TextScript::Detect(c.text);
        EXPECT_EQ(s.tag, c.tag);
        EXPECT_EQ(s.rightToLeft, c.rightToLeft);
    }
}

TEST(TextScriptTest, AParagraphTakesTheDirectionOfItsFirstLetter) {
    // Digits and punctuation are skipped in the search for the first letter, so a leading "12" or
    // quotation mark does not decide. Text without any letter counts as left to right.
    struct Case {
        std::string text;
        bool rightToLeft;
    } cases[] = {
        {"Hello", false},           {"العربية", true},      {"Score 12 — العربية", false},
        {"12 العربية Score", true}, {"«שלום» world", true}, {"!?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::TextScript::IsRightToLeftParagraph(c.text), c.rightToLeft);
    }
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    // Valid sequences of one to four bytes come first, then a lead byte whose continuation is
    // missing, then an encoded surrogate, which UTF-8 does not allow.
    const std::string text = "a\xc3\xa9\xe0\xa4\xb9\xf0\x9f\x99\x82\xc3(\xed\xa0\x80";
    std::vector<char32_t> got;
    std::size_t i = 0;
    char32_t cp = 0;
    while (engine::Utf8::Next(text, i, cp)) got.push_back(cp);
    // The broken lead byte costs one replacement and the bracket after it survives. The surrogate
    // yields one replacement for each of its three bytes.
    const std::vector<char32_t> expected{'a', 0xE9,   0x939,  0x1F642, 0xFFFD,
                                         '(', 0xFFFD, 0xFFFD, 0xFFFD};
    EXPECT_EQ(got, expected);
}

}  // namespace
