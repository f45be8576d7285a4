/*
 * Closes the sign-in dialog by destroying the node that carries this component.
 */
#include "achievements/SocialSigninMessage.h"

#include "engine/scene/Find.h"

namespace StandardModules::Social_Platform_Plugin::Scripts {

void SocialSigninMessage::OnCloseButton() {
    engine::Destroy(GetNode());
}

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
