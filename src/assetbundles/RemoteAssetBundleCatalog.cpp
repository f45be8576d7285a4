/*
 * Turns JSON text into per-platform bundle lists. Parse reads the text, ReadData takes one
 * platform's object and ReadBundle one entry of its list, both through a Reader that checks the
 * type of each member it is asked for. The helpers report a wrong type by throwing; Parse catches
 * that and returns an empty optional with the message, so one bad member under one platform
 * refuses the whole catalogue.
 */
#include "assetbundles/RemoteAssetBundleCatalog.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>
#include <stdexcept>

namespace StandardModule {
namespace {

using nlohmann::json;

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for most negative values, which a plain char can hold for bytes above
    // 127, hence the unsigned cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// The member of `object` whose name equals `name` ignoring case (the last one when
/// several do), or null.
const json* Member(const json& object, std::string_view name) {
    // Only the key is lowered, so `name` must arrive in lower case. Objects iterate in key order:
    // of "Version" and "version" the second wins, as capitals sort first.
    const json* found = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (Lower(it.key()) == name) found = &it.value();
    return found;
}

// Typed reads that leave `out` at its default when the member is absent or null. `where` prefixes
// the message, as in "IOSBundles.bundles[2].version is not a string".
struct Reader {
    std::string where;

    [[noreturn]] void Fail(std::string_view member, const char* expected) const {
        throw std::invalid_argument(where + "." + std::string(member) + " is not " + expected);
    }
    void String(const json& object, std::string_view name, std::string& out) const {
        const json* v = Member(object, name);
        if (!v || v->is_null()) return;
        if (!v->is_string()) Fail(name, "a string");
        out = v->get<std::string>();
    }
    void Bool(const json& object, std::string_view name, bool& out) const {
        const json* v = Member(object, name);
        if (!v || v->is_null()) return;
        if (!v->is_boolean()) Fail(name, "true or false");
        out = v->get<bool>();
    }
    void Int(const json& object, std::string_view name, int& out) const {
        const json* v = Member(object, name);
        if (!v || v->is_null()) return;
        // A number written 3.0 is refused too, since JSON text with a fraction parses as floating
        // point.
        if (!v->is_number_integer()) Fail(name, "a whole number");
        // Read wide first: 3000000000 fits here but not in an int, and the range check refuses it
        // rather than narrowing it.
        const auto value = v->get<long long>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            Fail(name, "a whole number in the int range");
        out = static_cast<int>(value);
    }
};

RemoteAssetBundle ReadBundle(const json& j, const std::string& where) {
    if (!j.is_object()) throw std::invalid_argument(where + " is not an object");
    const Reader r{where};
    RemoteAssetBundle bundle;
    r.String(j, "name", bundle.name);
    r.String(j, "bundleuri", bundle.bundleUri);
    r.String(j, "requiredasset", bundle.requiredAsset);
    r.String(j, "version", bundle.version);
    r.Int(j, "loadpriority", bundle.loadPriority);
    return bundle;
}

RemoteAssetBundleData ReadData(const json* j, const std::string& where) {
    RemoteAssetBundleData data;
    // A platform the text leaves out is not an error; it comes back blank.
    if (!j || j->is_null()) return data;
    if (!j->is_object()) throw std::invalid_argument(where + " is not an object");
    const Reader r{where};
    r.String(*j, "manifest", data.manifest);
    r.String(*j, "version", data.version);
    r.Bool(*j, "skipvalidcheck", data.skipValidCheck);
    const json* list = Member(*j, "bundles");
    if (!list || list->is_null()) return data;
    if (!list->is_array()) r.Fail("bundles", "an array");
    // Set before the loop, so an empty array still counts as a named list.
    data.hasBundles = true;
    for (std::size_t i = 0; i < list->size(); ++i)
        data.bundles.push_back(
            ReadBundle((*list)[i], where + ".bundles[" + std::to_string(i) + "]"));
    return data;
}

}  // namespace

std::optional<RemoteAssetBundleCatalog> RemoteAssetBundleCatalog::Parse(std::string_view text,
                                                                        std::string* error) {
    // With exceptions off, malformed text yields a discarded value, tested below.
    const json doc = json::parse(text, nullptr, false);
    auto refuse = [&](std::string why) -> std::optional<RemoteAssetBundleCatalog> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (doc.is_discarded()) return refuse("the catalogue is not JSON");
    if (!doc.is_object()) return refuse("the catalogue is not a JSON object");
    try {
        RemoteAssetBundleCatalog catalog;
        catalog.AndroidBundles = ReadData(Member(doc, "androidbundles"), "AndroidBundles");
        catalog.IOSBundles = ReadData(Member(doc, "iosbundles"), "IOSBundles");
        catalog.WindowsBundles = ReadData(Member(doc, "windowsbundles"), "WindowsBundles");
        catalog.MacBundles = ReadData(Member(doc, "macbundles"), "MacBundles");
        catalog.LinuxBundles = ReadData(Member(doc, "linuxbundles"), "LinuxBundles");
        return catalog;
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
}

}  // namespace StandardModule
