/*
 * Forwards static dialog requests to the one installed NativeDialog, which the slot owns. The
 * return value tells the caller whether a dialog took the request; on false the choices are
 * dropped without running.
 */
#include "platform/NativeDialog.h"

#include "engine/core/Log.h"

namespace platform {
namespace {

std::unique_ptr<NativeDialog>& Installed() {
    static std::unique_ptr<NativeDialog> dialog;
    return dialog;
}

}  // namespace

bool NativeDialog::ShowTwoButtons(const std::string& title, const std::string& message,
                                  Choice positive, Choice negative) {
    // Borrowed from the slot, so it is valid only until the next Install.
    NativeDialog* dialog = Installed().get();
    if (!dialog) {
        engine::Log::Warningf("[NativeDialog] no dialog installed for '{}'", title);
        return false;
    }
    dialog->Show(title, message, std::move(positive), std::move(negative));
    return true;
}

bool NativeDialog::ShowOneButton(const std::string& title, const std::string& message,
                                 Choice button) {
    NativeDialog* dialog = Installed().get();
    if (!dialog) {
        engine::Log::Warningf("[NativeDialog] no dialog installed for '{}'", title);
        return false;
    }
    dialog->ShowOne(title, message, std::move(button));
    return true;
}

void NativeDialog::Install(std::unique_ptr<NativeDialog> dialog) {
    // The assignment destroys the previous dialog, including when null is passed.
    Installed() = std::move(dialog);
}

}  // namespace platform
