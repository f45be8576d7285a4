#pragma once
// How the game leaves for a web page or the player's mail program: the
// privacy page, the support page, the feedback e-mail. Only http, https and
// mailto addresses are ever opened; anything else is refused with a log
// line, so no address from content or a remote setting can start a program
// or open a local file. The one local thing shown is a folder the program
// names itself (where the support export lies). A phone port installs its own opener; the desktop
// one starts the system's opener program.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct EmailDraft {
    std::string recipient, subject, body;
    /// A file to attach; empty for none.
    std::string attachmentPath;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// False when the address is refused or the opener could not be started.
    virtual bool OpenUrl(const std::string& url) const = 0;
    /// Opens the mail program with a prepared message; false as OpenUrl. A mail link cannot
    /// carry an attachment: the body then names the file and the folder holding it is shown
    /// (OpenFolder), so the player can attach it by hand.
    virtual bool ComposeEmail(const EmailDraft& draft) const;
    /// Shows a local folder in the file manager; false when refused or not started. The
    /// base opener shows none.
    virtual bool OpenFolder(const std::string& folder) const;

    /// True for http://, https:// and mailto: addresses (scheme in any case)
    /// without control characters.
    static bool IsAllowedUrl(std::string_view url);
    /// "mailto:" + recipient + "?subject=" + escaped subject + "&body=" + escaped body.
    static std::string MailtoLink(const EmailDraft& draft);
    /// Percent-escaping of everything but letters, digits and "-_.~"; a space is "%20".
    static std::string Escape(std::string_view text);

    /// The installed opener (the desktop one until another is installed).
    static std::shared_ptr<const UrlOpener> Current();
    /// Replaces the opener; null goes back to the desktop one.
    static void Install(std::shared_ptr<const UrlOpener> opener);
};

}  // namespace platform
