// The asset manager at the start-up stage AssetBundleInit against a real
// nginx: priorities in passes, the catalogue's fall-backs and validity
// check, the version it reports, the loading bar, retries, the manifest's
// attempts, the offline load from the cache, the required-asset fall-back,
// and a start-up that always moves on.
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetManagerFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "persistence/ZoltPrefs.h"

namespace assetstest {
namespace {

using startuptest::LoadingStage;

// The tests compare an asset's text with this same string, so the number in it tells which bundle
// the asset came from: Settings(20) gives {"blockScore":20}.
std::string Settings(int blockScore) {
    return json{{"blockScore", blockScore}}.dump();
}

/// The positions of the lines holding `parts`, in the order given; -1 where absent.
std::vector<int> LinesOf(const testsupport::LogCapture& logs,
                         const std::vector<std::string>& parts) {
    std::vector<int> at;
    const auto lines = logs.Lines();
    for (const std::string& part : parts) {
        int found = -1;
        // The search ends at the first hit because found < 0 is part of the loop condition, so a
        // line logged twice reports its earlier position.
        for (std::size_t i = 0; i < lines.size() && found < 0; ++i)
            if (lines[i].second.find(part) != std::string::npos) found = static_cast<int>(i);
        at.push_back(found);
    }
    return at;
}

// Data comes first in the catalogue but has priority 2, so its place at the end of the history
// shows that the priority decides and not the list order.
TEST_F(AssetManagerTest, PrioritiesLoadInPassesAndTheSecondStartsOnlyWhenTheFirstIsRegistered) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve("data", Bundle({{"GamePlaySettings.json", Settings(20)}}));
    Serve("localization", Bundle({{"LocalizationSettings.json", "{}"}}));
    Serve("tutorial", Bundle({{"Steps.json", "[]"}}));
    manager->RemoteAssetBundles =
        Catalogue({Entry("data", 2), Entry("localization", 0), Entry("tutorial", 0)});
    ASSERT_TRUE(RunPastBundles());

    // Three bundles leave a request and a registration each, 3 * 2 = 6. The count is asserted
    // because the ranges and indexes below would otherwise read past the end.
    ASSERT_EQ(assets->history.size(), 6u);
    const std::vector<std::string> first(assets->history.begin(), assets->history.begin() + 2);
    EXPECT_EQ(first, (std::vector<std::string>{"request localization", "request tutorial"}));
    // The two downloads of one pass may finish in either order, so their registrations are sorted
    // before the comparison; the requests above are compared in the order they were made.
    std::vector<std::string> registered(assets->history.begin() + 2, assets->history.begin() + 4);
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered,
              (std::vector<std::string>{"registered localization", "registered tutorial"}));
    EXPECT_EQ(assets->history[4], "request data") << "only after both priority-0 bundles";
    EXPECT_EQ(assets->history[5], "registered data");
    // The empty priority 1 passes at once: nothing happens between its line and the next.
    const auto at =
        LinesOf(logs, {"loading bundles with priority 0", "loading bundles with priority 1",
                       "loading bundles with priority 2", "Attempt 1 WebRequest bundle  data"});
    // An absent line counts as -1 and would satisfy the comparison with a later one, so each
    // position must be found first.
    ASSERT_TRUE(std::all_of(at.begin(), at.end(), [](int i) { return i >= 0; }));
    EXPECT_LT(at[0], at[1]);
    EXPECT_EQ(at[2], at[1] + 1);
    EXPECT_EQ(at[3], at[2] + 1);
    EXPECT_EQ(AssetOf("data", "GamePlaySettings"), Settings(20));
    EXPECT_EQ(assets->bundlesLoaded, 3);
    EXPECT_EQ(assets->bundlesToLoad, 3);
    EXPECT_EQ(ZoltPrefs::GetString("asset-hash-data").value_or(""),
              manifest.GetAssetBundleHash("data")->ToString());
}

TEST_F(AssetManagerTest, AnEmptyBundleListFallsBackToTheShippedCatalogue) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve("data", Bundle({{"GamePlaySettings.json", Settings(33)}}));
    std::ofstream(Content() / "data" / "RemoteAssetBundles.json")
        << Catalogue({Entry("data", 0, "GamePlaySettings")});
    // This is well-formed JSON with a manifest address and a version, so the empty bundles array
    // alone sends the manager to the shipped catalogue. Its version differs from the 7 expected
    // below.
    manager->RemoteAssetBundles = json{{"AndroidBundles",
                                        {{"manifest", server.Url("/manifest")},
                                         {"version", "remote"},
                                         {"bundles", json::array()}}}}
                                      .dump();
    ASSERT_TRUE(RunPastBundles());
    EXPECT_TRUE(logs.Contains("the catalogue is blank"));
    EXPECT_EQ(AssetOf("data", "GamePlaySettings"), Settings(33));
    EXPECT_EQ(assets->BundleVersion(), "7") << "the shipped catalogue's version";
}

TEST_F(AssetManagerTest, ANameThatIsNotALowerCasedBundleTypeIsSkippedUnlessChecksAreOff) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve("Data", Bundle({{"GamePlaySettings.json", Settings(40)}}));
    // The checked start must come first: the log and the request list run on across the restart,
    // so the second pass sees one message, left from the first, and one request, its own.
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipValidCheck" : "checked");
        if (skip) RestartAll();
        manager->RemoteAssetBundles = Catalogue({Entry("Data", 0)}, skip);
        ASSERT_TRUE(RunPastBundles());
        EXPECT_EQ(logs.Count("[AssetManager] Data is not a valid AssetBundle!"), 1)
            << "logged by the checked start only";
        EXPECT_EQ(assets->assetBundles.count("Data"), skip ? 1u : 0u);
        EXPECT_EQ(RequestsFor("/bundles/Data").size(), skip ? 1u : 0u);
    }
    StandardModule::RemoteAssetBundle entry;
    for (const char* name : {"data", "localization", "battlepass", "specialevent"}) {
        entry.name = name;
        EXPECT_TRUE(AssetManagerBase::IsValidBundle(entry)) << name;
    }
    // The comparison is exact: capitals, a trailing space and an empty name are refused, and so is
    // manifest, which is no bundle type.
    for (const char* name : {"Data", "DATA", "data ", "", "manifest"}) {
        entry.name = name;
        EXPECT_FALSE(AssetManagerBase::IsValidBundle(entry)) << name;
    }
}

TEST_F(AssetManagerTest, TheBundleVersionIsUndefinedUntilLoadingEnds) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve("data", Bundle({{"GamePlaySettings.json", Settings(20)}}));
    manager->RemoteAssetBundles = Catalogue({Entry("data", 0)});
    EXPECT_EQ(assets->BundleVersion(), "Undefined");
    bool sawInitializing = false;
    // Stepping one frame at a time lets the test look at the version while loading is under way,
    // which a single run to the end would skip over.
    while (!assets->initialized && !RunPastBundles(0)) {
        if (assets->initializing) {
            sawInitializing = true;
            EXPECT_EQ(assets->BundleVersion(), "Undefined");
        }
        Frame();
    }
    ASSERT_TRUE(RunPastBundles());
    // Without this the check inside the loop could pass by not having run at all.
    EXPECT_TRUE(sawInitializing);
    EXPECT_EQ(assets->BundleVersion(), "7");
}

TEST_F(AssetManagerTest, TheLoadingBarStandsAtTheShareOfNineBundlesLoaded) {
    engine::Node* background = engine::Node::Create("Background");
    background->transform.SetSize({900, 40});
    engine::Node* bar = engine::Node::Create("Bar");
    engine::Node* label = engine::Node::Create("Label");
    manager->ProgressBarBackground = background;
    manager->ProgressBarPercent = bar;
    manager->LoadingText = label->AddComponent<engine::Text>();
    struct Case {
        int toLoad, loaded;
        float width;
        const char* text;
    };
    // Each loaded bundle is worth a ninth of the background, 900 / 9 = 100, so 5 of 6 gives 500.
    // 11 of 12 would give 1100 and is held at 900. When the two counters are equal the bar is full
    // whatever their size, so 5 of 5 and even 0 of 0 give 900, and the text changes to Loading.
    for (const Case& c :
         {Case{6, 5, 500, "Fetching assets ..."}, Case{12, 11, 900, "Fetching assets ..."},
          Case{5, 5, 900, "Loading ..."}, Case{0, 0, 900, "Loading ..."}}) {
        SCOPED_TRACE(std::to_string(c.loaded) + " of " + std::to_string(c.toLoad));
        assets->bundlesToLoad = c.toLoad;
        assets->bundlesLoaded = c.loaded;
        assets->UpdateLoadingBar();
        EXPECT_FLOAT_EQ(bar->transform.Size().x, c.width);
        EXPECT_EQ(manager->LoadingText->text, c.text);
    }
}

TEST_F(AssetManagerTest, ABundleFailingTwiceIsFetchedOnTheThirdRequestAndNotAFourth) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const std::string bytes = Bundle({{"GamePlaySettings.json", Settings(50)}});
    upstream.Answer(2, bytes);
    // These bytes do not go through Serve, so their hash is entered in the manifest by hand; with
    // a hash that did not match, the download would be refused.
    manifest.Set("data", engine::Hash128::Of(bytes));
    ServeManifest();
    manager->RemoteAssetBundles =
        Catalogue({Entry("data", 0, "GamePlaySettings", "/upstream/data")});
    ASSERT_TRUE(RunPastBundles());
    EXPECT_EQ(upstream.Requests(), 3);
    EXPECT_TRUE(logs.Contains("Attempt 3 WebRequest bundle  data"));
    EXPECT_FALSE(logs.Contains("Attempt 4"));
    EXPECT_EQ(AssetOf("data", "GamePlaySettings"), Settings(50));
    EXPECT_EQ(assets->bundlesLoaded, 1);
    EXPECT_EQ(assets->bundlesToLoad, 1);
}

TEST_F(AssetManagerTest, WhatFailsForGoodIsTakenFromTheShippedCopyAndTheStartUpMovesOn) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    // The score of 60 appears in no other source here, so reading it back proves that the asset
    // came from this file.
    std::ofstream(dir.Path() / "shipped" / "data", std::ios::binary)
        << Bundle({{"GamePlaySettings.json", Settings(60)}});
    // A thousand failures outlast the three requests made here, so the upstream does not get as
    // far as a good answer.
    upstream.Answer(1000, "");
    ServeManifest();
    struct Case {
        const char* name;
        std::string catalogue;
        const char* says;
    };
    const Case cases[] = {
        {"bundle always 500", Catalogue({Entry("data", 0, "", "/upstream/data")}),
         "data failed 3 requests"},
        {"manifest 500", Catalogue({Entry("data", 0)}, false, "/error"),
         "Request to get asset bundle manifest failed several times"},
        {"catalogue not JSON", "{\"AndroidBundles\": ", "the catalogue cannot be read"},
    };
    // Needed by the last case, whose own catalogue cannot be parsed. The data bundle is not put on
    // the server, so the entry read from here ends at the shipped copy too.
    std::ofstream(Content() / "data" / "RemoteAssetBundles.json") << Catalogue({Entry("data", 0)});
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) RestartAll();
        first = false;
        manager->RemoteAssetBundles = c.catalogue;
        ASSERT_TRUE(RunPastBundles());
        EXPECT_TRUE(logs.Contains(c.says));
        EXPECT_TRUE(logs.Contains("using the copy shipped with the program"));
        EXPECT_EQ(AssetOf("data", "GamePlaySettings"), Settings(60));
    }
    // The totals are taken after the whole loop, so they also show that the other two cases sent
    // nothing to these addresses: the first case alone uses the upstream, the second alone the
    // error path.
    EXPECT_EQ(upstream.Requests(), 3) << "three requests, no more";
    EXPECT_EQ(RequestsFor("/error").size(), 3u) << "three manifest attempts, no more";
}

TEST_F(AssetManagerTest, AnOfflineStartLoadsTheCachedVersionsWithoutARequest) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve("data", Bundle({{"GamePlaySettings.json", Settings(70)}}));
    manager->RemoteAssetBundles = Catalogue({Entry("data", 0, "GamePlaySettings")});
    ASSERT_TRUE(RunPastBundles());
    const std::size_t requests = server.Requests().size();

    RestartAll();
    NoNetworkAtAll();
    ASSERT_TRUE(RunPastBundles());
    EXPECT_TRUE(manager->IsOfflineMode);
    EXPECT_TRUE(logs.Contains("Bundle loaded OFFLINE: 1\tdata"));
    EXPECT_EQ(AssetOf("data", "GamePlaySettings"), Settings(70));
    EXPECT_EQ(server.Requests().size(), requests);
    EXPECT_TRUE(assets->AssetBundlesReady());
}

TEST_F(AssetManagerTest, AnUnchangedBundleIsNotDownloadedAgainAndTheManifestCostsA304) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve("data", Bundle({{"GamePlaySettings.json", Settings(80)}}));
    manager->RemoteAssetBundles = Catalogue({Entry("data", 0)});
    ASSERT_TRUE(RunPastBundles());
    RestartAll();
    ASSERT_TRUE(RunPastBundles());
    EXPECT_EQ(RequestsFor("/bundles/data").size(), 1u);
    const auto manifests = RequestsFor("/manifest");
    ASSERT_EQ(manifests.size(), 2u);
    EXPECT_NE(manifests[1].find(" 304 "), std::string::npos) << manifests[1];
    EXPECT_EQ(AssetOf("data", "GamePlaySettings"), Settings(80));
}

TEST_F(AssetManagerTest, ANewVersionWithoutTheRequiredAssetFallsBackToTheOlderCachedOne) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve("data", Bundle({{"GamePlaySettings.json", Settings(90)}}));
    manager->RemoteAssetBundles = Catalogue({Entry("data", 0, "GamePlaySettings")});
    ASSERT_TRUE(RunPastBundles());
    RestartAll();
    // The new bundle has other bytes and so another hash, which makes it a new version. It
    // downloads correctly and fails only on the required asset, so the version with 90 must still
    // be in the cache.
    Serve("data", Bundle({{"Other.json", "{}"}}));
    ASSERT_TRUE(RunPastBundles());
    EXPECT_TRUE(logs.Contains("Does asset bundle contain GamePlaySettings? False"));
    EXPECT_TRUE(logs.Contains("falls back to the cached version"));
    EXPECT_EQ(AssetOf("data", "GamePlaySettings"), Settings(90));
}

}  // namespace
}  // namespace assetstest
