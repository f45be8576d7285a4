#include "persistence/CounterMath.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The wrapping rule written as the plain loop; the arithmetic version must agree with it.
template <class T>
T ReferenceWrap(T v, T min, T max) {
    if (v > max) {
        do v += min - max;
        while (v > max);
    } else {
        while (v < min) v += max - min;
    }
    return v;
}

TEST(CounterMathTest, IntWrappingMatchesTheStepLoop) {
    int checked = 0;
    for (std::int32_t min = -4; min <= 4; ++min)
        for (std::int32_t max = min + 1; max <= min + 6; ++max)
            for (std::int32_t current = min - 15; current <= max + 15; ++current)
                for (std::int32_t delta = -15; delta <= 15; ++delta, ++checked)
                    ASSERT_EQ(CounterMath::AddWrapping(current, delta, min, max),
                              ReferenceWrap(current + delta, min, max))
                        << current << " + " << delta << " in " << min << ".." << max;
    EXPECT_GT(checked, 10000);
}

// Quarter steps are exact in float, so the two must agree bit for bit.
TEST(CounterMathTest, FloatWrappingMatchesTheStepLoop) {
    for (int minQ = -8; minQ <= 8; minQ += 2)
        for (int spanQ = 1; spanQ <= 12; ++spanQ)
            for (int vQ = -60; vQ <= 60; ++vQ) {
                const float min = minQ / 4.0f, max = (minQ + spanQ) / 4.0f, v = vQ / 4.0f;
                ASSERT_EQ(CounterMath::AddWrapping(v, 0.0f, min, max), ReferenceWrap(v, min, max))
                    << v << " in " << min << ".." << max;
            }
}

// Far out of range the float loop would take too long or stop moving; the result
// must still land where the loop would: in (min, max] from above, [min, max) from below.
TEST(CounterMathTest, FloatWrappingFarOutOfRangeStaysInRange) {
    const float cases[] = {1e7f, 3e9f, 1e30f, -1e7f, -3e9f, -1e30f};
    for (float v : cases) {
        SCOPED_TRACE(v);
        const float r = CounterMath::AddWrapping(v, 0.0f, 0.0f, 3.0f);
        if (v > 0) {
            EXPECT_GT(r, 0.0f);
            EXPECT_LE(r, 3.0f);
        } else {
            EXPECT_GE(r, 0.0f);
            EXPECT_LT(r, 3.0f);
        }
    }
    EXPECT_EQ(CounterMath::AddWrapping(1e7f, 0.0f, 0.0f, 3.0f), 1.0f);  // 10^7 = 1 + 3 * 3333333
}

}  // namespace
