/*
 * Decides which addresses may be opened, builds mail links and gives access to the process-wide
 * opener. ComposeEmail turns a draft into a link and passes it to the virtual OpenUrl, so a new
 * opener has to supply only that method. OpenUrl implementations must call IsAllowedUrl
 * themselves, as the desktop one does.
 */
#include "platform/UrlOpener.h"

#include <filesystem>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "platform/Replaceable.h"
#include "platform/SystemUrlOpener.h"

namespace platform {
namespace {

using Slot = Replaceable<UrlOpener, SystemUrlOpener>;

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(b)) == a;
    });
}

}  // namespace

bool UrlOpener::IsAllowedUrl(std::string_view url) {
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without the cast.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (control) return false;
    constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "mailto:"};
    return std::any_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view scheme) {
        // Strictly longer, so a bare "mailto:" is refused.
        return url.size() > scheme.size() && StartsWithNoCase(url, scheme);
    });
}

std::string UrlOpener::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            // Works byte by byte on UTF-8: "é" becomes "%C3%A9". An "&" becomes "%26", as it would
            // otherwise end the subject or body in the link.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

std::string UrlOpener::MailtoLink(const EmailDraft& draft) {
    return "mailto:" + draft.recipient + "?subject=" + Escape(draft.subject) +
           "&body=" + Escape(draft.body);
}

bool UrlOpener::ComposeEmail(const EmailDraft& draft) const {
    if (draft.attachmentPath.empty()) return OpenUrl(MailtoLink(draft));
    // A mailto link carries no attachment: say where the file is instead, and show it.
    engine::Log::Infof("[UrlOpener] the attachment stays at {}", draft.attachmentPath);
    EmailDraft named = draft;
    named.body += "\n\nPlease attach this file to the message: " + draft.attachmentPath;
    // The result is ignored because the message names the file anyway; only the mail program
    // decides what is returned.
    OpenFolder(std::filesystem::path(draft.attachmentPath).parent_path().string());
    return OpenUrl(MailtoLink(named));
}

bool UrlOpener::OpenFolder(const std::string& folder) const {
    engine::Log::Infof("[UrlOpener] no file manager to show {}", folder);
    return false;
}

std::shared_ptr<const UrlOpener> UrlOpener::Current() {
    return Slot::Get();
}

void UrlOpener::Install(std::shared_ptr<const UrlOpener> opener) {
    Slot::Set(std::move(opener));
}

}  // namespace platform
