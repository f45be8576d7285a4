/*
 * Loads the game's content bundles at start-up and hands out their text by bundle name. Update
 * starts Initialize, which settles the catalogue and the cache and then goes either online,
 * through LoadManifest and LoadBundlesByPriority, or offline, through OfflineLoad. Both ways end
 * in FallBack, which fills the gaps, and Finish, which tells the listeners. Web requests run on
 * worker tasks, while the routines alone change assetBundles and the counters. bundlesToLoad and
 * bundlesLoaded drive readiness and the loading bar; downloadsRunning_ holds each priority pass
 * open until its downloads have ended.
 */
#include "assetbundles/AssetManagerBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/reflect/EnumNames.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "persistence/ZoltPrefs.h"
#include "platform/BundleWebRequest.h"
#include "services/NetworkSettings.h"
#include "startup/ZoltGameManagerBase.h"

namespace StandardModule {
namespace {

const std::string kPrefix = "[AssetManager] ";
constexpr const char* kShippedCatalogue = "data/RemoteAssetBundles.json";

// Returned by reference so that Awake and OnDestroy can assign the pointer through the call. The
// function-local static is null until the first Awake.
AssetManagerBase*& Running() {
    static AssetManagerBase* manager = nullptr;
    return manager;
}

// The cast to unsigned char matters: std::tolower has undefined behaviour for a negative char,
// which a non-ASCII byte can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* YesNo(bool b) {
    return b ? "True" : "False";
}

// A shipped bundle (the language files, the gameplay settings) is a few hundred kilobytes.
constexpr std::uintmax_t kMaxShippedBundleBytes = 64u << 20;

// A missing file gives nullopt without a log line, since the caller reports it. A file that exists
// but cannot be read, or exceeds the 64 MiB limit, is logged here with its reason.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string error;
    auto bytes = engine::SafeFile::ReadRegular(path, kMaxShippedBundleBytes, &error);
    if (!bytes) engine::Log::Error(kPrefix + "refused " + error);
    return bytes;
}

// Turns a task that completed without a result into a default T with its error set, so callers
// have one failure path to handle. T needs a default constructor and an error member.
template <class T>
T ResultOf(const std::shared_ptr<engine::Task<T>>& task, const char* what) {
    if (auto result = task->Result()) return std::move(*result);
    T failed;
    failed.error = std::string(what) + " ended without an answer";
    return failed;
}

}  // namespace

AssetManagerBase* AssetManagerBase::instance() {
    return Running();
}

void AssetManagerBase::Reflect(engine::FieldVisitor& v) {
    v.Field("initialized", initialized);
    v.Field("initializing", initializing);
    v.Field("bundlesToLoad", bundlesToLoad);
    v.Field("bundlesLoaded", bundlesLoaded);
}

// ---- queries ----

bool AssetManagerBase::AssetBundlesReady() const {
    // The counters alone are not enough: before initialisation both are 0 and 0 >= 0 holds, so
    // initialized is tested too. Offline mode counts as ready at once, even while nothing is
    // loaded yet.
    const ZoltGameManagerBase* gm = ZoltGameManagerBase::Current();
    return (initialized && bundlesLoaded >= bundlesToLoad) || (gm && gm->IsOfflineMode);
}

std::string AssetManagerBase::BundleVersion() const {
    // AssetBundlesReady can be true offline before the catalogue is parsed, so initialized and the
    // catalogue are tested separately before it is read.
    if (!AssetBundlesReady() || !initialized || !remoteAssetBundles) return "Undefined";
    const std::string& version = remoteAssetBundles->ForThisPlatform().version;
    return version.empty() ? "Undefined" : version;
}

// Bundle names are the enum names in lower case. IsValidBundle compares without folding case, so a
// catalogue entry must already be in lower case to match.
std::string AssetManagerBase::GetBundleName(BundleType type) {
    return Lower(engine::EnumToString(type));
}

bool AssetManagerBase::IsValidBundle(const RemoteAssetBundle& bundle) {
    // Casting the index relies on the BundleType values running from 0 to kBundleTypeCount - 1
    // without gaps.
    for (int i = 0; i < kBundleTypeCount; ++i)
        if (bundle.name == GetBundleName(static_cast<BundleType>(i))) return true;
    engine::Log::Error(kPrefix + bundle.name + " is not a valid AssetBundle!");
    return false;
}

// The returned pointer is borrowed from the map entry. Unloading the bundle or registering another
// under the same name drops the map's share, so callers should not keep the pointer across either.
engine::AssetBundle* AssetManagerBase::GetAssetBundle(std::string_view name) {
    const auto it = assetBundles.find(name);
    if (it != assetBundles.end() && it->second.bundle) return it->second.bundle.get();
    engine::Log::Error(kPrefix + std::string(name) + " not loaded");
    if (!AssetBundlesReady())
        engine::Log::Error(
            "Do not attempt to use an asset bundle before it has finished loading - use "
            "onAssetBundlesLoaded instead");
    return nullptr;
}

std::optional<std::string> AssetManagerBase::LoadTextAsset(BundleType type,
                                                           std::string_view asset) {
    return LoadTextAsset(GetBundleName(type), asset);
}

std::optional<std::string> AssetManagerBase::LoadTextAsset(std::string_view bundle,
                                                           std::string_view asset) {
    engine::AssetBundle* loaded = GetAssetBundle(bundle);
    return loaded ? loaded->LoadText(asset) : std::nullopt;
}

std::optional<std::string> AssetManagerBase::LoadLocalizationSettings() {
    return LoadTextAsset(BundleType::Localization, "LocalizationSettings");
}

std::optional<std::string> AssetManagerBase::LoadLocalizationXML(std::string_view name) {
    return LoadTextAsset(BundleType::Localization, name);
}

std::optional<std::string> AssetManagerBase::LoadFontAsset(std::string_view, std::string_view) {
    // Fonts come from fontconfig on this platform; no bundle carries one.
    return std::nullopt;
}

bool AssetManagerBase::LoadAssetBundle(const std::string& name) {
    std::string why;
    // The name is checked before it is joined to the folder path, so a name the cache would refuse
    // never reaches the file system.
    if (!engine::BundleCache::IsValidName(name, &why)) {
        engine::Log::Error(kPrefix + name + " cannot be a shipped bundle: " + why);
        return false;
    }
    const std::filesystem::path path = streamingAssetsPath / name;
    const auto bytes = ReadFile(path);
    auto bundle = bytes ? engine::AssetBundle::Open(*bytes, name, &why) : nullptr;
    if (!bundle) {
        engine::Log::Error(kPrefix + "the shipped bundle " + path.string() + " cannot be loaded" +
                           (bytes ? ": " + why : std::string(" (no such file)")));
        return false;
    }
    // Replaces an entry of the same name. The version is the application's, because a shipped
    // bundle comes with the program and not from a catalogue entry. The load counters are left
    // alone.
    assetBundles[name] = {std::move(bundle), ApplicationVersion(), false};
    return true;
}

// Drops only the map's share of the bundle; an unknown name does nothing. The cached files and the
// counters stay as they are, and a later download of the name is no longer skipped as already
// loaded.
void AssetManagerBase::UnloadAssetBundle(const std::string& name) {
    assetBundles.erase(name);
}

engine::Sprite AssetManagerBase::GetSprite(const std::string& path) {
    if (auto it = spriteCache.find(path); it != spriteCache.end()) return it->second;
    engine::Sprite sprite = engine::Resources::LoadSprite(path);
    // Only a sprite that loaded is cached, so a path that failed is tried again at the next call.
    // The cache is static and outlives the manager.
    if (sprite) spriteCache.emplace(path, sprite);
    return sprite;
}

void AssetManagerBase::DownloadBundle(std::string_view bundle, std::string_view address) {
    RemoteAssetBundle entry;
    entry.name = Lower(bundle);
    entry.bundleUri = std::string(address);
    // A request can come before Initialize has opened the cache, and DownloadAssetBundle
    // dereferences newCache, so it is opened here when needed.
    if (!newCache) newCache.emplace(engine::Application::persistentDataPath() / "bundles");
    // Starts at attempt 1 and skips the name check, so a bundle outside BundleType can be fetched
    // this way.
    StartCoroutine(DownloadAssetBundle(std::move(entry), 1, true));
}

// ---- the loading bar ----

float AssetManagerBase::LoadingBarFraction() const {
    // OfflineLoad raises bundlesLoaded but not bundlesToLoad, so the two can differ, say 2 against
    // 0, with no download under way. The second test then gives a full bar.
    if (!BundlesLoading() || bundlesToLoad <= 0) return 1.0f;
    // The divisor is the fixed AssetBundleCount of 9, not bundlesToLoad, which grows with each
    // priority pass. With 3 loaded and 5 to load the bar stands at 3/9, about 0.33; once the two
    // counters are equal the test above gives 1.
    return std::min(1.0f, static_cast<float>(bundlesLoaded) / static_cast<float>(AssetBundleCount));
}

void AssetManagerBase::UpdateLoadingBar() {
    ZoltGameManagerBase* gm = ZoltGameManagerBase::Current();
    if (!gm) return;
    engine::Text* text = gm->LoadingText.Get();
    engine::Node* background = gm->ProgressBarBackground.Get();
    engine::Node* bar = gm->ProgressBarPercent.Get();
    // The scene may lack any of the three nodes; then neither the text nor the bar is touched.
    if (!text || !background || !bar) return;
    const bool fetching = BundlesLoading() && bundlesToLoad > 0;
    text->text = fetching ? "Fetching assets ..." : "Loading ...";
    const engine::Vector2 full = background->transform.Size();
    // The width is taken from the background at each call, so the bar follows a change of layout.
    bar->transform.SetSize({full.x * LoadingBarFraction(), full.y});
}

// ---- life cycle ----

void AssetManagerBase::Awake() {
    Running() = this;
    Localization::IAssetManager::SetCurrent(this);
}

void AssetManagerBase::OnDestroy() {
    // No worker may still be inside libcurl when the program ends.
    platform::BundleDownloader::CancelRunning(std::chrono::seconds(2));
    // Cleared only while it still points here: a manager that woke later has put itself in this
    // place and must stay registered.
    if (Running() == this) Running() = nullptr;
    if (Localization::IAssetManager::Current() == this)
        Localization::IAssetManager::SetCurrent(nullptr);
}

void AssetManagerBase::Update() {
    const ZoltGameManagerBase* gm = ZoltGameManagerBase::Current();
    // Polled each frame until the application manager reaches the bundle stage. Initialize sets
    // initialized or initializing before its first wait, which keeps later frames from starting a
    // second run.
    if (!initialized && !initializing && gm &&
        gm->GetLoadingStage() == LoadingStage::AssetBundleInit)
        StartCoroutine(Initialize(1));
    if (initializing) UpdateLoadingBar();
}

// ---- the initialisation routine ----

const RemoteAssetBundleData* AssetManagerBase::Catalogue() const {
    // The pointer leads into remoteAssetBundles and is void once that is assigned anew. It is null
    // until a catalogue has parsed.
    return remoteAssetBundles ? &remoteAssetBundles->ForThisPlatform() : nullptr;
}

std::string AssetManagerBase::ApplicationVersion() const {
    const ZoltGameManagerBase* gm = ZoltGameManagerBase::Current();
    return gm ? gm->CurrentVersion : std::string();
}

platform::BundleFetch AssetManagerBase::FetchOf(const std::string& url) const {
    const auto& network = StandardModules::DeviceInfo::NetworkSettings::Current();
    platform::BundleFetch fetch;
    fetch.url = url;
    fetch.userAgent = network.userAgent;
    fetch.connectTimeoutMs = network.bundleConnectTimeoutMs;
    fetch.totalTimeoutMs = network.bundleTimeoutMs;
    fetch.lowSpeedSeconds = network.bundleStallSeconds;
    // A negative limit is raised to 0 first; cast directly, -1 would become the largest size_t and
    // lift the limit altogether.
    fetch.maxBytes = static_cast<std::size_t>(std::max(0ll, network.bundleMaxBytes));
    return fetch;
}

std::optional<engine::Hash128> AssetManagerBase::StoredHash(const std::string& name) const {
    const auto text = ZoltPrefs::GetString(std::string(kHashPrefKey) + name);
    return text ? engine::Hash128::Parse(*text) : std::nullopt;
}

void AssetManagerBase::AssetFetchFailed() {
    if (ZoltGameManagerBase* gm = ZoltGameManagerBase::Current()) gm->AssetFetchFailed();
}

// Gives the lowest and highest loadPriority, both ends included. Priorities 2, 5 and 3 give {2,
// 5}. With no bundles it gives {99, 99}, so the callers' loops make one pass that matches nothing.
std::pair<int, int> AssetManagerBase::PriorityRange() const {
    const RemoteAssetBundleData* data = Catalogue();
    if (!data || !data->hasBundles) return {99, 99};
    int lowest = 99, highest = 0;
    for (const RemoteAssetBundle& b : data->bundles) {
        lowest = std::min(lowest, b.loadPriority);
        highest = std::max(highest, b.loadPriority);
    }
    // An empty list leaves lowest at 99 and highest at 0; taking the larger keeps the range in
    // order.
    return {lowest, std::max(highest, lowest)};
}

// Runs as a coroutine on the main thread. Past the check for an empty catalogue text, each way out
// calls FallBack and then Finish, in that order, so listeners are told only after the gaps have
// been filled as far as possible.
engine::Routine AssetManagerBase::Initialize(int attempt) {
    ZoltGameManagerBase* gm = ZoltGameManagerBase::Current();
    const std::string text = gm ? gm->RemoteAssetBundles : std::string();
    const bool offline = gm && gm->IsOfflineMode;
    engine::Log::Info(fmt::format(
        "Initializing Asset Bundles. Offline? {0} RemoteAssetBundles: {1}", YesNo(offline), text));
    if (text.empty()) {
        onAssetBundlesLoaded.Raise();
        initialized = true;
        engine::Log::Error(
            "ZoltGameManager.RemoteAssetBundles IS EMPTY, not downloading ANY asset bundles.");
        engine::Log::Info("Setting AssetManager.initialized to true");
        co_return;
    }
    initializing = true;
    std::string error;
    remoteAssetBundles = RemoteAssetBundleCatalog::Parse(text, &error);
    // A catalogue that parses but is blank for this platform is replaced by the shipped one. If
    // that does not parse either, the optional becomes empty and the failure branch below takes
    // over.
    if (remoteAssetBundles && remoteAssetBundles->ForThisPlatform().IsBlank()) {
        engine::Log::Info(kPrefix + std::string("the catalogue is blank; reading ") +
                          kShippedCatalogue);
        const auto shipped = engine::Resources::LoadText(kShippedCatalogue);
        remoteAssetBundles = RemoteAssetBundleCatalog::Parse(shipped.value_or(""), &error);
    }
    // Must come before any load: the download, offline and fall-back steps all dereference
    // newCache. An instance DownloadBundle opened earlier is replaced by one on the same folder.
    newCache.emplace(engine::Application::persistentDataPath() / "bundles");
    newCache->Sweep();
    if (!remoteAssetBundles) {
        engine::Log::Error(kPrefix + std::string("the catalogue cannot be read: ") + error);
        AssetFetchFailed();
        // Still know what the game ships, so the fall-back below has names to load.
        remoteAssetBundles = RemoteAssetBundleCatalog::Parse(
            engine::Resources::LoadText(kShippedCatalogue).value_or(""), nullptr);
        // If even the shipped catalogue did not parse, this returns without loading anything, and
        // Finish still ends the initialisation.
        FallBack("the catalogue cannot be read");
        Finish();
        co_return;
    }
    if (offline) {
        co_await OfflineLoad();
        FallBack("this start is offline");
        Finish();
        co_return;
    }
    // A routine hands back no value, so LoadManifest reports through this reference. The variable
    // lives in this coroutine's frame, which stays suspended until LoadManifest has ended.
    bool gaveUp = false;
    co_await LoadManifest(attempt, gaveUp);
    if (gaveUp) {
        FallBack("the manifest could not be fetched");
        Finish();
        co_return;
    }
    engine::Log::Info("Start loading asset bundles by priority..");
    co_await LoadBundlesByPriority();
    // Skips bundles already in assetBundles, so after a complete download it changes nothing and
    // logs nothing.
    FallBack("some bundles could not be fetched");
    engine::Log::Warning("Updating bundles...");
    Finish();
}

engine::Routine AssetManagerBase::LoadManifest(int attempt, bool& gaveUp) {
    // Every way the manifest can fail counts against the same attempts, so the start-up
    // never retries it without end.
    const std::string url = Catalogue()->manifest;
    // Counts up to and including maxRequestAttempts: from attempt 1 with a limit of 3, the request
    // is made at most three times.
    for (int n = attempt; n <= maxRequestAttempts; ++n) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. An
        // address of another kind uses up the attempts without a request or a wait.
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            if (n < maxRequestAttempts) {
                engine::Log::Warning(kPrefix +
                                     std::string("Request for asset bundle manifest was null! "
                                                 "Retrying."));
                continue;
            }
            break;
        }
        ++downloadsRunning_;
        // The worker gets its own copies of the cache object and the fetch settings, so it never
        // reads the manager's members from another thread.
        auto task =
            engine::Task<platform::ManifestAnswer>::Run([cache = *newCache, fetch = FetchOf(url)] {
                return platform::BundleWebRequest::GetManifest(cache, fetch);
            });
        // The predicate holds a plain pointer: this routine keeps the task alive (a copied
        // shared pointer in an awaited temporary is destroyed twice by GCC 12).
        co_await engine::WaitUntil{[t = task.get()] { return t->IsCompleted(); }};
        --downloadsRunning_;
        platform::ManifestAnswer answer = ResultOf(task, "the manifest request");
        // An answer can carry both a manifest and an error. The manifest is then used and the
        // error is only a warning; without a manifest it is an error and the loop tries again.
        if (!answer.error.empty() && answer.manifest)
            engine::Log::Warning(kPrefix + answer.error);
        else if (!answer.error.empty())
            engine::Log::Error(
                fmt::format("Exception loading AssetBundleManifest: {0}", answer.error));
        engine::Log::Info(kPrefix + std::string("Manifest downloaded?: ") +
                          YesNo(answer.manifest.has_value()) +
                          "\tresponse: " + std::to_string(answer.status));
        if (answer.manifest) {
            manifest = std::move(answer.manifest);
            co_return;
        }
    }
    engine::Log::Error(kPrefix + std::string("Request to get asset bundle manifest failed "
                                             "several times. Giving up."));
    AssetFetchFailed();
    gaveUp = true;
}

engine::Routine AssetManagerBase::LoadBundlesByPriority() {
    const std::pair<int, int> range = PriorityRange();
    const int lowest = range.first, highest = range.second;
    // This reference is held across the waits below, so remoteAssetBundles must not be assigned
    // until the routine has ended.
    const RemoteAssetBundleData& data = *Catalogue();
    // Lower numbers load first, and a pass starts only when the one before has ended. Bundles of
    // equal priority download side by side.
    for (int p = lowest; p <= highest; ++p) {
        engine::Log::Info(kPrefix + std::string("loading bundles with priority ") +
                          std::to_string(p));
        bool any = false;
        for (const RemoteAssetBundle& b : data.bundles) {
            if (b.loadPriority != p) continue;
            any = true;
            StartCoroutine(DownloadAssetBundle(b, 1, data.skipValidCheck));
        }
        // A priority without bundles costs no frame, so gaps such as 1, 2, 10 do not slow the
        // start.
        if (!any) continue;
        // The wait below reads a count of zero as a finished pass. Giving the started routines a
        // frame first lets them raise downloadsRunning_, so a count not yet raised is not mistaken
        // for the end.
        co_await engine::NextFrame{};
        // The count is shared with DownloadBundle, so a download requested from outside during a
        // pass also holds the next priority back.
        co_await engine::WaitUntil{[this] { return downloadsRunning_ == 0; }};
    }
}

bool AssetManagerBase::HoldsRequiredAsset(const engine::AssetBundle& bundle,
                                          const std::string& asset) const {
    // An entry that names no required asset is always satisfied, and nothing is logged for it.
    const bool holds = asset.empty() || bundle.Contains(asset);
    if (!asset.empty())
        engine::Log::Info(kPrefix + std::string("Does asset bundle contain ") + asset + "? " +
                          YesNo(holds));
    return holds;
}

// The entry is taken by value because the coroutine outlives the call that started it. From the
// increment of downloadsRunning_ on, each way out must lower it exactly once, or
// LoadBundlesByPriority would wait for ever.
engine::Routine AssetManagerBase::DownloadAssetBundle(RemoteAssetBundle bundle, int requestCount,
                                                      bool skipValidCheck) {
    if (!skipValidCheck && !IsValidBundle(bundle)) co_return;
    // Leaves before the counters are touched, so a bundle that is already loaded does not count as
    // one to load.
    if (assetBundles.count(bundle.name)) co_return;
    ++bundlesToLoad;
    ++downloadsRunning_;
    // There is no manifest when DownloadBundle is used before one was fetched; the request then
    // goes out without a hash.
    const std::optional<engine::Hash128> hash =
        manifest ? manifest->GetAssetBundleHash(bundle.name) : std::nullopt;
    // Kept in the preferences for later starts: OfflineLoad looks the bundle up by this hash, and
    // FallBack tries it first.
    if (hash) ZoltPrefs::SetString(std::string(kHashPrefKey) + bundle.name, hash->ToString());
    engine::Log::Info(fmt::format("[AssetManager] Attempt {0} WebRequest bundle  {1} with hash {2}",
                                  requestCount, bundle.name, hash ? hash->ToString() : "none"));
    history.push_back("request " + bundle.name);
    auto task = engine::Task<platform::BundleAnswer>::Run(
        [cache = *newCache, name = bundle.name, fetch = FetchOf(bundle.bundleUri), hash] {
            return platform::BundleWebRequest::Get(cache, name, fetch, hash, false);
        });
    co_await engine::WaitUntil{[t = task.get()] { return t->IsCompleted(); }};
    platform::BundleAnswer answer = ResultOf(task, "the bundle request");
    if (!answer.bundle) {
        engine::Log::Error("Exception getting AssetBundle content: " + bundle.name + ": " +
                           answer.error);
        if (requestCount >= maxRequestAttempts) {
            AssetFetchFailed();
            engine::Log::Error(kPrefix + bundle.name + " failed " + std::to_string(requestCount) +
                               " requests; giving up on it");
            --downloadsRunning_;
            co_return;
        }
        // The retry raises the count again, so the bundle is counted once however often it is
        // requested: 4 goes to 3 here and back to 4 in the next attempt.
        --bundlesToLoad;
        // The retry counts as running before this one stops, so the pass keeps waiting.
        StartCoroutine(DownloadAssetBundle(bundle, requestCount + 1, skipValidCheck));
        --downloadsRunning_;
        co_return;
    }
    if (!answer.error.empty()) engine::Log::Warning(kPrefix + answer.error);
    std::vector<engine::Hash128> versions = newCache->Versions(bundle.name);
    engine::Log::Info(kPrefix + bundle.name + " Response code: " + std::to_string(answer.status) +
                      "\tVersions: " + std::to_string(versions.size()));
    // Older versions are removed only after the new one is known to hold the required asset.
    // Otherwise the search below would have nothing left to fall back to.
    if (HoldsRequiredAsset(*answer.bundle, bundle.requiredAsset)) {
        if (versions.size() > 3) newCache->Remove(bundle.name, versions[1]);
        if (answer.hash) newCache->RemoveAllBut(bundle.name, *answer.hash);
        Register(bundle, std::move(answer.bundle), newCache->Versions(bundle.name).size(), false);
        --downloadsRunning_;
        co_return;
    }
    // The new version lacks what the game needs: an older cached one that has it serves.
    std::shared_ptr<engine::AssetBundle> chosen = answer.bundle;
    // Walks the versions from the back, as FallBack does to meet the newest first, and passes over
    // the one just downloaded. Nothing is removed on this path, so the older versions stay cached
    // for the next start.
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        if (answer.hash && *it == *answer.hash) continue;
        // Reads from the cache with an empty fetch, directly on the main thread and not in a task.
        platform::BundleAnswer older =
            platform::BundleWebRequest::Get(*newCache, bundle.name, {}, *it, true);
        if (!older.bundle) {
            engine::Log::Error("Exception getting AssetBundle content: " + older.error);
            continue;
        }
        chosen = older.bundle;
        if (HoldsRequiredAsset(*older.bundle, bundle.requiredAsset)) {
            engine::Log::Warning(kPrefix + bundle.name + " falls back to the cached version " +
                                 it->ToString() + ", which holds " + bundle.requiredAsset);
            break;
        }
    }
    Register(bundle, std::move(chosen), versions.size(), false);
    --downloadsRunning_;
}

void AssetManagerBase::Register(const RemoteAssetBundle& entry,
                                std::shared_ptr<engine::AssetBundle> bundle, std::size_t cacheCount,
                                bool offline) {
    // Read before the bundle is moved into the map, after which the pointer is empty.
    const std::size_t assets = bundle->AssetCount();
    assetBundles[entry.name] = {
        std::move(bundle), entry.version.empty() ? ApplicationVersion() : entry.version, false};
    engine::Log::Info(
        kPrefix + std::string(offline ? "Bundle loaded OFFLINE: " : "Bundle downloaded ") +
        std::to_string(assets) + "\t" + entry.name + "\tcache count " + std::to_string(cacheCount));
    history.push_back("registered " + entry.name);
    // Balances the increment of bundlesToLoad in DownloadAssetBundle. OfflineLoad has no such
    // increment, which is why AssetBundlesReady compares with >= and not with equality.
    ++bundlesLoaded;
}

// Loads by priority from the cache alone, using the hashes stored by earlier downloads. The first
// bundle without a stored hash or a cached copy ends the whole routine; that one and those after
// it are left to FallBack.
engine::Routine AssetManagerBase::OfflineLoad() {
    const std::pair<int, int> range = PriorityRange();
    const int lowest = range.first, highest = range.second;
    const RemoteAssetBundleData& data = *Catalogue();
    for (int p = lowest; p <= highest; ++p) {
        for (const RemoteAssetBundle& b : data.bundles) {
            if (b.loadPriority != p) continue;
            const auto hash = StoredHash(b.name);
            platform::BundleAnswer answer =
                hash ? platform::BundleWebRequest::Get(*newCache, b.name, {}, *hash, true)
                     : platform::BundleAnswer{};
            if (!answer.bundle) {
                engine::Log::Info("We don't appear to have any bundles downloaded. Exiting.");
                co_return;
            }
            Register(b, std::move(answer.bundle), newCache->Versions(b.name).size(), true);
            // The cache is read on the main thread, so a frame passes between bundles to keep the
            // loading screen drawing.
            co_await engine::WaitForEndOfFrame{};
        }
    }
}

void AssetManagerBase::FallBack(const std::string& why) {
    const RemoteAssetBundleData* data = Catalogue();
    if (!data) return;
    for (const RemoteAssetBundle& b : data->bundles) {
        // Invalid names are skipped because they can be neither in the cache nor among the shipped
        // bundles.
        if (assetBundles.count(b.name) || !engine::BundleCache::IsValidName(b.name)) continue;
        // The newest cached version that holds the required asset, the stored hash first.
        std::vector<engine::Hash128> versions =
            newCache ? newCache->Versions(b.name) : std::vector<engine::Hash128>{};
        // Put at the end because the loop runs backwards: with versions A, B and stored hash A,
        // the order tried is A, B, A. A stored hash that is no longer cached just moves on to the
        // next.
        if (const auto stored = StoredHash(b.name)) versions.push_back(*stored);
        bool loaded = false;
        for (auto it = versions.rbegin(); it != versions.rend() && !loaded; ++it) {
            platform::BundleAnswer cached =
                platform::BundleWebRequest::Get(*newCache, b.name, {}, *it, true);
            // Unlike the search after a download, a cached version lacking the required asset is
            // never taken here; the shipped copy comes next.
            if (!cached.bundle ||
                !(b.requiredAsset.empty() || cached.bundle->Contains(b.requiredAsset)))
                continue;
            engine::Log::Warning(kPrefix + b.name + " is not fetched (" + why +
                                 "): using the cached version " + it->ToString());
            assetBundles[b.name] = {std::move(cached.bundle),
                                    b.version.empty() ? ApplicationVersion() : b.version, false};
            loaded = true;
        }
        if (loaded) continue;
        if (LoadAssetBundle(b.name))
            engine::Log::Warning(kPrefix + b.name + " is not fetched (" + why +
                                 "): using the copy shipped with the program");
    }
}

// The flags are set before the event is raised, so a listener that asks HasLoadedBundles gets
// true. finished_ lets the event through only once, even if this is called again.
void AssetManagerBase::Finish() {
    initialized = true;
    initializing = false;
    if (finished_) return;
    finished_ = true;
    onAssetBundlesLoaded.Raise();
}

}  // namespace StandardModule
