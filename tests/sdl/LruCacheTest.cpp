// The texture caches' bookkeeping: the budget drops the least recently used
// entry first, and entries not used since a tick go once more than the kept
// cost is held, oldest first, while recently used ones stay.

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/LruCache.h"

namespace {

using engine::sdl::LruCache;

std::string Keys(LruCache<int>& cache, std::initializer_list<const char*> keys) {
    std::string held;
    for (const char* key : keys) held += cache.Find(key) ? key : "-";
    return held;
}

TEST(LruCacheTest, TheBudgetDropsTheLeastRecentlyUsedAndCountsCost) {
    LruCache<int> cache(10);
    cache.Insert("a", 1, 4);
    cache.Insert("b", 2, 4);
    ASSERT_NE(cache.Find("a"), nullptr);
    cache.Insert("c", 3, 4);
    EXPECT_EQ(Keys(cache, {"a", "b", "c"}), "a-c");
    EXPECT_EQ(cache.Cost(), 8u);
    cache.Insert("huge", 4, 50);
    EXPECT_EQ(Keys(cache, {"a", "c", "huge"}), "--huge") << "the newest entry always stays";
}

TEST(LruCacheTest, EntriesUnusedSinceATickGoOldestFirstDownToTheKeptCost) {
    const struct {
        std::size_t keep;
        const char* held;
    } cases[] = {{0, "-b-d"}, {8, "-b-d"}, {9, "-bcd"}, {100, "abcd"}};
    for (const auto& [keep, held] : cases) {
        SCOPED_TRACE("keep " + std::to_string(keep));
        LruCache<int> cache(100);
        cache.SetTick(1);
        cache.Insert("a", 1, 3);
        cache.Insert("b", 2, 3);
        cache.SetTick(2);
        cache.Insert("c", 3, 3);
        cache.SetTick(3);
        cache.Insert("d", 4, 3);
        ASSERT_NE(cache.Find("b"), nullptr) << "a use stamps the entry anew";
        cache.SetTick(5);
        // Last uses: a 1, c 2, b 3, d 3; what is older than 3 goes, a before c.
        cache.DropUnusedSince(3, keep);
        EXPECT_EQ(Keys(cache, {"a", "b", "c", "d"}), std::string(held));
    }
}

}  // namespace
