#pragma once
// Components that write their lifecycle calls into one shared list of
// strings ("A.Awake", "B.OnEnable", ...), so a test can compare whole sequences.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace enginetest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

inline std::vector<std::string> TakeJournal() {
    auto j = std::move(Journal());
    Journal().clear();
    return j;
}

/// Records every hook, labelled with `label` (defaults to the node name).
class Recorder : public engine::Component {
public:
    std::string label;
    int updates = 0;

    void Reflect(engine::FieldVisitor& v) override { v.Field("label", label); }

protected:
    void Note(const char* hook) {
        Journal().push_back((label.empty() ? Name() : label) + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

/// Records only the hooks that change activation (no per-frame noise).
class QuietRecorder : public engine::Component {
public:
    std::string label;

protected:
    void Note(const char* hook) {
        Journal().push_back((label.empty() ? Name() : label) + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace enginetest
