/*
 * Keeps a static list of pairs, updating a known key in place so its position holds, and encodes
 * the joined list on request.
 */
#include "analytics/SessionInfo.h"

#include <openssl/evp.h>

#include <algorithm>

namespace StandardModule {

void SessionInfo::Set(const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) return;
    const auto found = std::find_if(datum.begin(), datum.end(),
                                    [&](const auto& pair) { return pair.first == key; });
    if (found != datum.end())
        found->second = value;
    else
        datum.emplace_back(key, value);
}

std::string SessionInfo::GetEncoded() {
    std::string text;
    for (const auto& [key, value] : datum) text += key + ":" + value + "|";
    // Base64 needs four characters per started group of three bytes, plus the NUL that
    // EVP_EncodeBlock appends: os:14| has 6 bytes, so 9 are reserved and the final resize leaves
    // 8.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

}  // namespace StandardModule
