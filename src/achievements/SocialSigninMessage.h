#pragma once
// The dialog that says achievements need the platform's sign-in: a text and a button that
// takes the copy away again.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace StandardModules::Social_Platform_Plugin::Scripts {

class SocialSigninMessage : public engine::Component {
public:
    engine::Handle<engine::Text> mainText;

    void Reflect(engine::FieldVisitor& v) override { v.Field("mainText", mainText); }
    void OnCloseButton();
};

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
