// The versioned cache: versions by hash in one folder per bundle name,
// listed oldest first, written whole or not at all, names that could reach
// outside the cache refused, and the manifest kept with its ETag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleManifest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleCache;
using engine::Hash128;

TEST(BundleCacheTest, VersionsAreStoredByHashAndListedOldestFirst) {
    testsupport::TempDir dir;
    BundleCache cache(dir.Path() / "bundles");
    const Hash128 a = Hash128::Of("a"), b = Hash128::Of("b"), c = Hash128::Of("c");
    EXPECT_FALSE(cache.Has("data", a));
    std::string error;
    ASSERT_TRUE(cache.Store("data", b, "b", &error)) << error;
    // File times can share a tick: make the order certain.
    fs::last_write_time(dir.Path() / "bundles/data" / b.ToString(),
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_TRUE(cache.Store("data", a, "a", &error)) << error;
    fs::last_write_time(dir.Path() / "bundles/data" / a.ToString(),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    // c keeps the time of its own write, so the ages are b two hours, a one hour and c none: the
    // listing must be b, a, c.
    ASSERT_TRUE(cache.Store("data", c, "c", &error)) << error;
    // The same hash under a second name, so the removals below can show that they touch one bundle
    // only.
    ASSERT_TRUE(cache.Store("localization", a, "a", &error)) << error;
    EXPECT_TRUE(cache.Has("data", a));
    EXPECT_EQ(cache.Load("data", c).value_or(""), "c");
    EXPECT_EQ(cache.Versions("data"), (std::vector<Hash128>{b, a, c}));

    // Partial downloads and a killed run's temporary files are no versions.
    std::ofstream(cache.PartPath("data", Hash128::Of("d"))) << "half";
    std::ofstream(dir.Path() / "bundles/data/.tmp-x-1-0") << "half";
    EXPECT_EQ(cache.Versions("data").size(), 3u);
    // Sweep tells the two leftovers apart: the .tmp- file goes, the partial download stays.
    cache.Sweep();
    EXPECT_FALSE(fs::exists(dir.Path() / "bundles/data/.tmp-x-1-0"));
    EXPECT_TRUE(fs::exists(cache.PartPath("data", Hash128::Of("d"))));

    // a is neither the oldest nor the newest here, so the survivor must be picked by hash, not by
    // age.
    cache.RemoveAllBut("data", a);
    EXPECT_EQ(cache.Versions("data"), (std::vector<Hash128>{a}));
    EXPECT_EQ(cache.Versions("localization"), (std::vector<Hash128>{a}));
    cache.Remove("data", a);
    EXPECT_TRUE(cache.Versions("data").empty());
}

TEST(BundleCacheTest, NamesThatCouldLeaveTheCacheAreRefused) {
    testsupport::TempDir dir;
    BundleCache cache(dir.Path() / "bundles");
    const Hash128 h = Hash128::Of("x");
    // Empty, the parent folder, a climb out, a separator, a leading dot, a backslash and a control
    // character. Lookups must come back empty for them, not only Store fail.
    for (const char* bad : {"", "..", "../data", "a/b", ".hidden", "a\\b", "data\n"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(cache.Store(bad, h, "x", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(cache.Has(bad, h));
        EXPECT_TRUE(cache.Versions(bad).empty());
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "x"));
    // A dot inside a name is accepted, as before v1 here, while the leading one of .hidden is not.
    EXPECT_TRUE(BundleCache::IsValidName("Data"));
    EXPECT_TRUE(BundleCache::IsValidName("special_event-2.v1"));
}

TEST(BundleCacheTest, TheManifestIsKeptWithItsEtag) {
    testsupport::TempDir dir;
    BundleCache cache(dir.Path() / "bundles");
    EXPECT_FALSE(cache.LoadManifest());
    ASSERT_TRUE(cache.StoreManifest("bytes-1", "\"etag-1\""));
    // Bytes and tag must be replaced together: a new tag beside old bytes would let a "not
    // modified" answer keep a stale manifest. The quotes are part of the tag.
    ASSERT_TRUE(cache.StoreManifest("bytes-2", "\"etag-2\""));
    const auto kept = cache.LoadManifest();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bytes, "bytes-2");
    EXPECT_EQ(kept->etag, "\"etag-2\"");
}

TEST(BundleManifestTest, HashesAreReadAndUnusableEntriesSkipped) {
    const std::string a(32, 'a');
    std::string error;
    std::vector<std::string> skipped;
    // Only data survives of the four entries: localization has no 32-digit hash, ../x has a good
    // hash under a refused name, and fonts holds a number. That makes three skipped.
    const auto manifest = engine::BundleManifest::Parse(
        R"({"bundles": {"data": ")" + a + R"(", "localization": "short", "../x": ")" + a +
            R"(", "fonts": 7}})",
        &error, &skipped);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"data"}));
    EXPECT_EQ(manifest->GetAssetBundleHash("data")->ToString(), a);
    EXPECT_FALSE(manifest->GetAssetBundleHash("localization"));
    EXPECT_EQ(skipped.size(), 3u);
    const auto again = engine::BundleManifest::Parse(manifest->Dump(), &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetAssetBundleHash("data"), manifest->GetAssetBundleHash("data"));

    // Faults of the whole document, such as bundles missing or not an object, refuse it entirely,
    // unlike one bad entry.
    for (const char* bad : {"", "[]", "{\"bundles\": []}", "{}", "{\"bundles\": {"}) {
        SCOPED_TRACE(bad);
        // Without this, the previous input's message would satisfy the check below.
        error.clear();
        EXPECT_FALSE(engine::BundleManifest::Parse(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
