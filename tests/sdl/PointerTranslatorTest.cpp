/*
 * Feeds mouse and finger phases to a PointerTranslator and compares the resulting events as short
 * strings. Mouse positions are scaled by the pixel density, finger positions by the drawable size,
 * and the translator remembers which fingers are down between calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/PointerTranslator.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using Phase = engine::sdl::PointerTranslator::Phase;

// The event type indexes the names, so their order must match the enumerators. Coordinates are cut
// to whole numbers.
std::string Describe(const InputEvent& e) {
    static const char* names[] = {"down", "move", "up", "keydown", "keyup"};
    return std::string(names[static_cast<int>(e.type)]) + " #" + std::to_string(e.pointerId) +
           " (" + std::to_string(static_cast<int>(e.position.x)) + "," +
           std::to_string(static_cast<int>(e.position.y)) + ")";
}

TEST(PointerTranslatorTest, MouseIsPointerZeroInDrawablePixelsOnAHighDensityScreen) {
    engine::sdl::PointerTranslator t;
    t.SetPixelDensity(2.0f);
    std::vector<std::string> got;
    for (auto [phase, at] : {std::pair{Phase::Move, Vector2{5, 7}},
                             {Phase::Down, {100, 50}},
                             {Phase::Move, {110.5f, 60}},
                             {Phase::Up, {120, 70}}}) {
        // The move to 110.5 must give 221: cutting the fraction before doubling would give 220.
        got.push_back(Describe(t.Mouse(phase, at)));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"move #0 (10,14)", "down #0 (200,100)",
                                             "move #0 (221,120)", "up #0 (240,140)"}));
}

TEST(PointerTranslatorTest, FingersGetSmallReusedIdsAndUnknownFingersAreIgnored) {
    engine::sdl::PointerTranslator t;
    const Vector2 drawable{1080, 1920};
    struct Step {
        Phase phase;
        long long finger;
        Vector2 at;
        const char* expected;  // empty: no event
    } steps[] = {
        {Phase::Move, 9, {0.5f, 0.5f}, ""},
        {Phase::Down, 77, {0.5f, 0.25f}, "down #1 (540,480)"},
        {Phase::Down, 99, {0.1f, 0.9f}, "down #2 (108,1728)"},
        {Phase::Move, 77, {0.25f, 0.25f}, "move #1 (270,480)"},
        {Phase::Up, 77, {0.25f, 0.5f}, "up #1 (270,960)"},
        {Phase::Move, 77, {0.25f, 0.5f}, ""},
        {Phase::Down, 55, {1, 1}, "down #1 (1080,1920)"},
        {Phase::Up, 99, {0, 0}, "up #2 (0,0)"},
        {Phase::Up, 99, {0, 0}, ""},
    };
    // One translator runs through all steps, so their order matters: 77 takes id 1 and 99 takes id
    // 2, then 77 lifts and 55 gets the freed 1 while 99 still holds 2.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        const std::optional<InputEvent> e = t.Finger(s.phase, s.finger, s.at, drawable);
        EXPECT_EQ(e ? Describe(*e) : "", s.expected);
    }
}

}  // namespace
