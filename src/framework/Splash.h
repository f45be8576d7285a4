#pragma once
// The first scene's component: loads the next scene asynchronously when it
// starts and waits for the load to finish.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

class Splash : public engine::Component {
public:
    std::string nextSceneName = "_preload";

    void Reflect(engine::FieldVisitor& v) override { v.Field("nextSceneName", nextSceneName); }

protected:
    void Start() override;

private:
    engine::Routine LoadNext();
};
