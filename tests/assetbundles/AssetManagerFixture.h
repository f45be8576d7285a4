#pragma once
// The asset manager beside the application manager of the start-up tests, on
// the stepped clock, fetching from a real nginx on loopback (with the test's
// own flaky server behind "/upstream/"). The test writes bundles and the
// manifest the server serves, names them in the catalogue, and steps frames
// until the start-up has moved past AssetBundleInit; downloads run in wall
// time, so that wait is bounded in wall time. The shipped bundles are the
// test's too (a folder of its own), and so is the content folder, which is
// the start-up tests' with a shipped catalogue the test may write.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assetbundles/AssetManager.h"
#include "e2e/FlakyUpstream.h"
#include "e2e/NginxServer.h"
#include "engine/assets/Resources.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/Hash128.h"
#include "startup/StartupFixture.h"

namespace assetstest {

namespace fs = std::filesystem;
using nlohmann::json;
using StandardModule::AssetManagerBase;

class TestAssets : public StandardModule::AssetManager<TestAssets> {};

class AssetManagerTest : public startuptest::StartupTest {
protected:
    AssetManagerTest() : server(dir.Path() / "nginx", upstream.Port()) {
        engine::ComponentRegistry::Get().Register<TestAssets>("TestAssets");
        for (const auto& entry : fs::directory_iterator(TESSIVO_TEST_CONTENT_DIR))
            fs::create_directory_symlink(entry.path(), Content() / entry.path().filename());
        fs::create_directories(Content() / "data");
        fs::create_directories(dir.Path() / "shipped");
        AssetManagerBase::streamingAssetsPath = dir.Path() / "shipped";
        BootAssets();
    }
    ~AssetManagerTest() override { AssetManagerBase::streamingAssetsPath.clear(); }

    fs::path Content() const {
        fs::create_directories(dir.Path() / "content");
        return dir.Path() / "content";
    }
    void BootAssets() {
        engine::Resources::SetContentRoot(Content());
        engine::Node* node = engine::Node::Create("AssetManager");
        node->tag = "AssetManager";
        node->AddComponent<DDOL>()->ddolTag = "AssetManager";
        assets = node->AddComponent<TestAssets>();
    }
    /// The next start of the program on the same data folder, with the same catalogue.
    void RestartAll() {
        const std::string catalogue = manager->RemoteAssetBundles;
        Restart();
        BootAssets();
        manager->RemoteAssetBundles = catalogue;
    }

    static std::string Bundle(const std::vector<engine::BundleEntry>& entries) {
        return engine::AssetBundleWriter::Build(entries);
    }
    /// Serves `bytes` at "/bundles/<name>" and names its hash in the manifest served next.
    void Serve(const std::string& name, const std::string& bytes) {
        server.Serve("/bundles/" + name, bytes);
        manifest.Set(name, engine::Hash128::Of(bytes));
        ServeManifest();
    }
    void ServeManifest() {
        server.Serve("/manifest", Bundle({{"AssetBundleManifest.json", manifest.Dump()}}));
    }
    /// A catalogue entry for "/bundles/<name>" (or another path on the server).
    json Entry(const std::string& name, int priority, const std::string& requiredAsset = "",
               const std::string& path = "") const {
        return {{"name", name},
                {"bundleUri", server.Url(path.empty() ? "/bundles/" + name : path)},
                {"requiredAsset", requiredAsset},
                {"version", ""},
                {"loadPriority", priority}};
    }
    std::string Catalogue(const std::vector<json>& bundles, bool skipValidCheck = false,
                          const std::string& manifestPath = "/manifest") const {
        return json{{"AndroidBundles",
                     {{"manifest", server.Url(manifestPath)},
                      {"version", "7"},
                      {"skipValidCheck", skipValidCheck},
                      {"bundles", json(bundles)}}}}
            .dump();
    }

    /// Steps frames until the start-up is past AssetBundleInit (at most `seconds` of wall time).
    bool RunPastBundles(double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            const auto stage = manager->GetLoadingStage();
            if (assets->initialized && stage != startuptest::LoadingStage::AssetBundleInit &&
                manager->stageComplete[static_cast<std::size_t>(
                    startuptest::LoadingStage::AssetBundleInit)])
                return true;
            Frame();
        }
        return false;
    }
    /// Request lines of the server's log for `path`.
    std::vector<std::string> RequestsFor(const std::string& path) const {
        std::vector<std::string> out;
        for (const std::string& line : server.Requests())
            if (line.find(" " + path + " ") != std::string::npos) out.push_back(line);
        return out;
    }
    std::string AssetOf(const std::string& bundle, const std::string& asset) {
        engine::AssetBundle* loaded = assets->GetAssetBundle(bundle);
        return loaded ? loaded->LoadText(asset).value_or("(missing)") : "(no bundle)";
    }

    testsupport::TempDir dir;
    e2e::FlakyUpstream upstream;
    e2e::NginxServer server;
    engine::BundleManifest manifest;
    TestAssets* assets = nullptr;
};

}  // namespace assetstest
