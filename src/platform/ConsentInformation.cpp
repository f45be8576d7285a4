/*
 * Forwards the static accessors to InstalledService, so callers reach the consent service without
 * knowing which implementation was installed.
 */
#include "platform/ConsentInformation.h"

#include "platform/Replaceable.h"

namespace platform {

std::shared_ptr<ConsentInformation> ConsentInformation::Current() {
    return InstalledService<ConsentInformation>::Get();
}

void ConsentInformation::Install(std::shared_ptr<ConsentInformation> service) {
    InstalledService<ConsentInformation>::Set(std::move(service));
}

}  // namespace platform
