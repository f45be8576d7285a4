#pragma once
// Keeps its node across scene loads, once per tag: when it starts with
// `destroyDuplicates` set, a node whose tag is carried by another node
// destroys itself instead.

#include <string>

#include "engine/scene/Component.h"

class DDOL : public engine::Component {
public:
    std::string ddolTag;
    bool destroyDuplicates = true;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("ddolTag", ddolTag);
        v.Field("destroyDuplicates", destroyDuplicates);
    }

protected:
    void Start() override;
};
