#pragma once
// The store the application was installed from, the links to its page there
// (to rate and to update), and the version test of the forced update.

#include <optional>
#include <string>

namespace StandardModule {

class StoreLinks {
public:
    /// The store's name for an installer package; any other, and none, is "Google Play".
    static std::string GetStoreName(const std::optional<std::string>& installerPackage);
    /// The localisation tag of the store's name as players read it; empty for an unknown name.
    static std::string NameTag(const std::string& storeName);
    /// The prefix of a store page link on that store; empty for an unknown name.
    static std::string PagePrefix(const std::string& storeName);
    /// The store page link for the application identifier; empty for an unknown store.
    static std::string PageLink(const std::string& storeName, const std::string& identifier);

    /// Whether `currentVersion`, read as a decimal number, is below `minimumVersion`.
    /// A minimum of 0 never asks; a version that is no decimal number ("2.4.1") is
    /// logged and never asks either.
    static bool CheckIfNewVersionAvailable(const std::string& currentVersion,
                                           double minimumVersion);
    /// The version text as a decimal number (invariant: a dot, no grouping); empty when
    /// it is none.
    static std::optional<double> ParseVersion(const std::string& text);
    /// True for an http:// or https:// address: the only links taken from remote values.
    static bool IsWebLink(const std::string& url);
};

}  // namespace StandardModule
