/*
 * Leads from a confirmation dialog to a prepared support e-mail. Ask shows the dialog, and its
 * write button runs WriteEmail, which exports the save, has Draft build the message from the
 * outcome and hands it to the platform. Draft and EncodedSessionInfo work only from their
 * arguments.
 */
#include "ui/SupportFeedback.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "persistence/Base64.h"
#include "persistence/SaveGrabber.h"
#include "platform/DeviceInfo.h"
#include "platform/NativeDialog.h"
#include "profile/AppSettings.h"
#include "profile/ProfileManager.h"

namespace {

using StandardModules::Utils::SaveGrabber;

// Draft compares status names as text, so this must equal what SaveStatusName returns for a
// successful export.
constexpr const char* kSuccess = "SUCCESS";

}  // namespace

void SupportFeedback::Ask() {
    platform::NativeDialog::ShowTwoButtons(kTitle, kMessage, {kWriteEmail, [] { WriteEmail(); }},
                                           {kCancel, {}});
}

std::string SupportFeedback::EncodedSessionInfo(const std::map<std::string, std::string>& info) {
    // The map becomes a JSON object with its keys in sorted order, for example
    // {"saveStatus":"SUCCESS"} before encoding.
    return StandardModules::Utils::Base64::Encode(nlohmann::json(info).dump());
}

platform::EmailDraft SupportFeedback::Draft(const AppSettings& settings, const std::string& version,
                                            const std::string& status,
                                            const std::string& errorInfo) {
    std::map<std::string, std::string> info{{"saveStatus", status}};
    if (status != kSuccess) info["saveErrorInfo"] = errorInfo;
    platform::EmailDraft draft;
    draft.recipient = settings.supportEmail;
    draft.subject = settings.gameDisplayTitle + " Feedback/Suggestion";
    draft.body = "\n\n________\n\nPlease Do Not Modify This\n\nApp Version: " + version +
                 "\n\nSession ID: " + EncodedSessionInfo(info) + "\n\n________";
    // The meaning of errorInfo depends on the status: on success it is the path of the file to
    // attach, otherwise it is error text that goes into the session details.
    if (status == kSuccess) draft.attachmentPath = errorInfo;
    return draft;
}

bool SupportFeedback::WriteEmail() {
    ProfileManager* profile = ProfileManager::Instance();
    if (!profile) {
        engine::Log::Error("[SupportFeedback] no profile: the support address is unknown");
        return false;
    }
    const SaveGrabber::ExportResult exported = SaveGrabber::GenerateTempExport();
    const std::string status(SaveGrabber::SaveStatusName(exported.status));
    const platform::EmailDraft draft =
        Draft(profile->GetAppSettings(), platform::DeviceInfo::Current().ApplicationVersion(),
              status, exported.text);
    const auto opener = platform::UrlOpener::Current();
    // Only a successful export has a file to attach, which needs the composer. A failed one has no
    // attachment, so a mailto link can carry the whole draft.
    if (exported.status == SaveGrabber::SaveStatus::SUCCESS) return opener->ComposeEmail(draft);
    return opener->OpenUrl(platform::UrlOpener::MailtoLink(draft));
}
