// A bundle request through the cache against a real nginx: a cached version
// answers without a request; a download whose bytes do not match the asked
// hash, that arrives truncated or that is too large is refused and never
// cached; an interrupted download resumes with a range request; a changed
// file on the server starts over; the manifest is asked for with its ETag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/FlakyUpstream.h"
#include "e2e/NginxServer.h"
#include "engine/bundles/AssetBundle.h"
#include "platform/BundleWebRequest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Hash128;
using platform::BundleWebRequest;

class BundleWebRequestTest : public ::testing::Test {
protected:
    BundleWebRequestTest()
        : server(dir.Path() / "nginx", upstream.Port()), cache(dir.Path() / "cache") {}

    platform::BundleFetch Fetch(const std::string& path) const {
        platform::BundleFetch fetch;
        fetch.url = server.Url(path);
        fetch.totalTimeoutMs = 30000;
        return fetch;
    }
    std::size_t RequestsFor(const std::string& path) const {
        std::size_t n = 0;
        // The spaces around the path make it match as a whole field, so /data does not count a
        // request for /data2.
        for (const std::string& line : server.Requests())
            n += line.find(" " + path + " ") != std::string::npos ? 1 : 0;
        return n;
    }
    // The noise comes from a generator with a fixed seed, so a given size yields the same bytes on
    // every run. The product wraps modulo 2^32, and the top byte is taken because the low bits of
    // such a generator repeat quickly. The first state is 3554416254, whose top byte is 211.
    static std::string Bundle(std::size_t size) {
        std::string noise;
        std::uint32_t x = 12345;
        for (std::size_t i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            noise.push_back(static_cast<char>(x >> 24));
        }
        return engine::AssetBundleWriter::Build(
            {{"GamePlaySettings.json", "{}"}, {"noise.bin", noise}});
    }

    // The order of these members matters: they are built from top to bottom, and the server and
    // the cache take their paths from dir and the server its second port from upstream. They are
    // destroyed in reverse, so the directory outlasts whatever uses it.
    testsupport::TempDir dir;
    e2e::FlakyUpstream upstream;
    e2e::NginxServer server;
    engine::BundleCache cache;
};

TEST_F(BundleWebRequestTest, ADownloadIsVerifiedCachedAndThenServedFromTheCache) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const std::string bytes = Bundle(1000);
    server.Serve("/data", bytes);
    const Hash128 hash = Hash128::Of(bytes);
    platform::BundleAnswer answer =
        BundleWebRequest::Get(cache, "data", Fetch("/data"), hash, false);
    ASSERT_TRUE(answer.bundle) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_FALSE(answer.fromCache);
    EXPECT_TRUE(cache.Has("data", hash));
    EXPECT_FALSE(fs::exists(cache.PartPath("data", hash))) << "the partial file is gone";

    answer = BundleWebRequest::Get(cache, "data", Fetch("/data"), hash, false);
    ASSERT_TRUE(answer.bundle) << answer.error;
    EXPECT_TRUE(answer.fromCache);
    EXPECT_EQ(RequestsFor("/data"), 1u) << "the cached copy answered without a request";
}

TEST_F(BundleWebRequestTest, BytesThatAreWrongTruncatedOrTooLargeAreRefusedAndNeverCached) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const std::string good = Bundle(4000);
    const Hash128 hash = Hash128::Of(good);
    std::string corrupted = good;
    // One flipped bit in the middle keeps the length, so the size gives no hint and the hash has
    // to tell.
    corrupted[corrupted.size() / 2] ^= 0x40;
    server.Serve("/corrupted", corrupted);
    // The server sends this shorter file complete, so the transfer itself succeeds and the missing
    // 100 bytes show up in the hash. The truncated upstream answer below differs: there the
    // connection breaks and the transfer reports the error.
    server.Serve("/short", good.substr(0, good.size() - 100));
    server.Serve("/large", good);
    upstream.AnswerTruncated(good);
    struct Case {
        const char* name;
        std::string path;
        std::size_t maxBytes;
        const char* says;
    };
    // The first three limits are 1 << 20 = 1048576 bytes, well above the bundle, so only the last
    // case meets the size check. The text "ransfer" matches with a capital or a small t.
    for (const Case& c :
         {Case{"corrupted", "/corrupted", 1u << 20, "do not match the manifest's hash"},
          Case{"short file", "/short", 1u << 20, "do not match the manifest's hash"},
          Case{"connection cut", "/upstream/data", 1u << 20, "ransfer"},
          Case{"too large", "/large", 1000, "larger than 1000 bytes"}}) {
        SCOPED_TRACE(c.name);
        platform::BundleFetch fetch = Fetch(c.path);
        fetch.maxBytes = c.maxBytes;
        const platform::BundleAnswer answer =
            BundleWebRequest::Get(cache, "data", fetch, hash, false);
        EXPECT_FALSE(answer.bundle);
        EXPECT_NE(answer.error.find(c.says), std::string::npos) << answer.error;
        // The cases share one name and one hash, so anything a case had stored would answer the
        // next from the cache and hide its failure. The empty version list also rules out bytes
        // filed under another hash.
        EXPECT_FALSE(cache.Has("data", hash));
        EXPECT_TRUE(cache.Versions("data").empty());
    }
}

TEST_F(BundleWebRequestTest, AnInterruptedDownloadResumesWithARangeAndAChangedFileStartsOver) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const std::string bytes = Bundle(6000);
    server.Serve("/data", bytes);
    const Hash128 hash = Hash128::Of(bytes);
    // What an interrupted attempt left: the first part and the ETag it belongs to.
    const platform::BundleFetchResult head = platform::BundleDownloader::Fetch(Fetch("/data"));
    ASSERT_TRUE(head.ok) << head.error;
    ASSERT_FALSE(head.etag.empty());
    const fs::path part = cache.PartPath("data", hash);
    fs::create_directories(part.parent_path());
    // These are the bytes 0 to 2499, so the resumed request must begin at 2500; the ETag beside
    // them tells which file they belong to.
    std::ofstream(part, std::ios::binary) << bytes.substr(0, 2500);
    std::ofstream(platform::BundleDownloader::EtagPathOf(part)) << head.etag;

    platform::BundleAnswer answer =
        BundleWebRequest::Get(cache, "data", Fetch("/data"), hash, false);
    ASSERT_TRUE(answer.bundle) << answer.error;
    EXPECT_EQ(answer.status, 206);
    const auto lines = server.Requests();
    EXPECT_NE(lines.back().find(" 206 inm=- range=bytes=2500-"), std::string::npos) << lines.back();

    // A partial file of another version of the file: If-Range makes the server send it whole.
    cache.Remove("data", hash);
    // The cached version had to be removed first, or it would answer without a request. The 2500 z
    // bytes would spoil the hash if the download were appended to them, so a good bundle with
    // status 200 shows they were dropped.
    std::ofstream(part, std::ios::binary) << std::string(2500, 'z');
    std::ofstream(platform::BundleDownloader::EtagPathOf(part)) << "\"not-the-current-etag\"";
    answer = BundleWebRequest::Get(cache, "data", Fetch("/data"), hash, false);
    ASSERT_TRUE(answer.bundle) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(cache.Has("data", hash));
}

TEST_F(BundleWebRequestTest, TheManifestIsAskedForWithItsEtagAndA304ReusesTheStoredOne) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    engine::BundleManifest manifest;
    manifest.Set("data", Hash128::Of("x"));
    server.Serve("/manifest",
                 engine::AssetBundleWriter::Build({{"AssetBundleManifest.json", manifest.Dump()}}));
    platform::ManifestAnswer first = BundleWebRequest::GetManifest(cache, Fetch("/manifest"));
    ASSERT_TRUE(first.manifest) << first.error;
    EXPECT_EQ(first.status, 200);
    // A 304 carries no body, so the manifest checked below has to come from what the first call
    // stored in the cache.
    platform::ManifestAnswer second = BundleWebRequest::GetManifest(cache, Fetch("/manifest"));
    ASSERT_TRUE(second.manifest) << second.error;
    EXPECT_TRUE(second.notModified);
    EXPECT_EQ(second.status, 304);
    EXPECT_EQ(second.manifest->GetAssetBundleHash("data"), Hash128::Of("x"));

    // Plain JSON is refused even though it looks like a manifest: the manifest has to arrive
    // inside a bundle, as the one above does.
    server.Serve("/not-a-bundle", "{\"bundles\": {}}");
    const platform::ManifestAnswer bad =
        BundleWebRequest::GetManifest(cache, Fetch("/not-a-bundle"));
    EXPECT_FALSE(bad.manifest);
    EXPECT_NE(bad.error.find("manifest bundle is refused"), std::string::npos) << bad.error;
}

}  // namespace
