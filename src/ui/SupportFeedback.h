#pragma once
// The settings panel's support flow: a dialog asks first; "Write Email"
// exports the player's save for support and opens a feedback e-mail to the
// support address. A failed export still opens the e-mail, as a mailto link
// without the file.

#include <map>
#include <string>

#include "platform/UrlOpener.h"

struct AppSettings;

class SupportFeedback {
public:
    static constexpr const char* kTitle = "We appreciate your feedback";
    static constexpr const char* kMessage =
        "Your feedback is very important to us!\n\nTap 'Write Email' to launch the Mail app to "
        "send us feedback";
    static constexpr const char* kWriteEmail = "Write Email";
    static constexpr const char* kCancel = "Cancel";

    /// Shows the feedback dialog through the platform's dialog.
    static void Ask();
    /// Exports the save and opens the e-mail; false when nothing could be opened.
    static bool WriteEmail();

    /// The message for an export outcome: `status` is the export's status
    /// name, `errorInfo` its error text (unused on success).
    static platform::EmailDraft Draft(const AppSettings& settings, const std::string& version,
                                      const std::string& status, const std::string& errorInfo);
    /// The support details the body carries, Base64 of a JSON object.
    static std::string EncodedSessionInfo(const std::map<std::string, std::string>& info);
};
