// Builds the shipped content bundles and their manifest from the content
// folder:
//
//   tessivo_bundle_tool --content DIR --list FILE --out DIR
//
// FILE (content/bundles/Bundles.json) names each bundle's files; every
// bundle is written to DIR/<name>, and the manifest bundle, which lists each
// bundle's content hash, to DIR/manifest. The same content always gives the
// same bytes, so the hashes change only when the content does.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/Hash128.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are on disk; a text-mode read on Windows would alter the
// bytes and so the bundle's hash. A file that cannot be opened throws, which ends the run in main.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Turns the false that WriteAtomically returns on failure into an exception, so no caller has to
// check a result.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::string error;
    if (!engine::BundleCache::WriteAtomically(path, bytes, &error))
        throw std::runtime_error("cannot write " + error);
}

// Only the first star is a wildcard; a later one falls into the tail and is compared literally.
bool Matches(const std::string& name, const std::string& pattern) {
    const auto star = pattern.find('*');
    if (star == std::string::npos) return name == pattern;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    // The length test stops head and tail from sharing characters: "ab*ba" needs at least four, so
    // "aba" is refused although it starts with "ab" and ends with "ba".
    return name.size() >= head.size() + tail.size() && name.starts_with(head) &&
           name.ends_with(tail);
}

/// The content files a list entry names, sorted by name.
std::vector<fs::path> FilesOf(const fs::path& content, const std::string& entry) {
    const fs::path relative(entry);
    if (relative.is_absolute() || entry.find("..") != std::string::npos)
        throw std::runtime_error("\"" + entry + "\" is not a path inside the content folder");
    // A star works only in the last path component; the folder part is taken literally and is not
    // searched recursively.
    const fs::path folder = content / relative.parent_path();
    const std::string pattern = relative.filename().string();
    std::vector<fs::path> files;
    if (pattern.find('*') == std::string::npos) {
        // Existence is not checked here; a missing file makes ReadFile throw later.
        files.push_back(content / relative);
    } else {
        for (const auto& file : fs::directory_iterator(folder))
            if (file.is_regular_file() && Matches(file.path().filename().string(), pattern))
                files.push_back(file.path());
        // A pattern without matches is an error, so a mistyped entry cannot quietly leave its
        // files out of a bundle.
        if (files.empty()) throw std::runtime_error("\"" + entry + "\" matches no file");
    }
    // Directory iteration order is unspecified, so without this sort the same content could give
    // different bundle bytes and hashes.
    std::sort(files.begin(), files.end());
    return files;
}

int Run(const fs::path& content, const fs::path& list, const fs::path& out) {
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(list));
    engine::BundleManifest manifest;
    // The json type keeps object keys sorted, so bundles are built in name order whatever their
    // order in the list.
    for (const auto& [name, entries] : doc.at("bundles").items()) {
        std::string why;
        if (!engine::BundleCache::IsValidName(name, &why) || name == "manifest")
            throw std::runtime_error("bundle name \"" + name + "\": " + why);
        std::vector<engine::BundleEntry> files;
        // Files follow the order of the list's entries, sorted only within each entry, and are
        // stored under their bare file name without the folder.
        for (const auto& entry : entries)
            for (const fs::path& file : FilesOf(content, entry.get<std::string>()))
                files.push_back({file.filename().string(), ReadFile(file)});
        const std::string bytes = engine::AssetBundleWriter::Build(files);
        // Reading the bundle back before writing it means one that does not open stops the run and
        // never reaches the output folder.
        if (!engine::AssetBundle::Open(bytes, name, &why))
            throw std::runtime_error("bundle \"" + name + "\" does not open: " + why);
        WriteFile(out / name, bytes);
        const engine::Hash128 hash = engine::Hash128::Of(bytes);
        manifest.Set(name, hash);
        std::cout << "bundle " << name << ": " << files.size() << " assets, " << bytes.size()
                  << " bytes, hash " << hash.ToString() << "\n";
    }
    // Written last, so a run that fails on a bundle leaves no new manifest naming it.
    WriteFile(out / "manifest",
              engine::AssetBundleWriter::Build({{"AssetBundleManifest.json", manifest.Dump()}}));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content, list, out;
    // Options are read in pairs; the i + 1 bound guarantees a value exists.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--content")
            content = argv[i + 1];
        else if (option == "--list")
            list = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
    }
    if (content.empty() || list.empty() || out.empty()) {
        std::cerr << "usage: tessivo_bundle_tool --content DIR --list FILE --out DIR\n";
        // Exit code 2 means bad usage, 1 a failed build.
        return 2;
    }
    try {
        fs::create_directories(out);
        return Run(content, list, out);
    } catch (const std::exception& e) {
        std::cerr << "tessivo_bundle_tool: " << e.what() << "\n";
        return 1;
    }
}
