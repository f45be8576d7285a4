#pragma once
// Base of single-instance components (derive as `class X : public Singleton<X>`).
// Instance() returns the existing instance, or the first one found in the
// loaded scenes, or creates a node "<type> (Singleton)" carrying the component
// and keeps it across scene loads; creation is guarded by a lock. After
// Retire() it logs "[Singleton] Instance '<type>' already destroyed. Returning null."
// and returns null. A second instance that becomes active disables itself.
// `Base` is the component class the singleton extends (a component with logic
// of its own, such as the start-up manager's); it must derive from engine::Component.

#include <mutex>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"

namespace StandardModule {

template <class T, class Base = engine::Component>
class Singleton : public Base {
public:
    static T* Instance() {
        SyncWithApplication();
        if (shuttingDown_) {
            engine::Log::Warning("[Singleton] Instance '" + TypeName() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(Mutex());
        if (T* existing = instance_.Get()) return existing;
        if (T* found = engine::FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        engine::Node* node = engine::Node::Create(TypeName() + " (Singleton)");
        T* created = node->AddComponent<T>();
        engine::DontDestroyOnLoad(node);
        if (!instance_) instance_ = created;
        return instance_.Get();
    }

    /// The instance if one exists, without finding or creating one.
    static T* ExistingInstance() {
        SyncWithApplication();
        return shuttingDown_ ? nullptr : instance_.Get();
    }

    /// Marks the singleton as shutting down and destroys the instance.
    static void Retire() {
        SyncWithApplication();
        shuttingDown_ = true;
        if (T* t = instance_.Get()) engine::Destroy(t);
        instance_.Reset();
    }

    static bool IsShuttingDown() { return shuttingDown_; }

    static std::string TypeName() { return engine::ComponentRegistry::Get().TypeOf<T>().name; }

protected:
    void OnEnable() override {
        SyncWithApplication();
        T* self = static_cast<T*>(this);
        if (!instance_ && !shuttingDown_) instance_ = self;
        if (instance_.Get() != self) this->SetEnabled(false);
    }

private:
    static std::recursive_mutex& Mutex() {
        static std::recursive_mutex m;
        return m;
    }
    /// A new application (tests make many) starts with no instance and no retirement.
    static void SyncWithApplication() {
        const auto gen = engine::Application::Generation();
        if (generation_ != gen) {
            generation_ = gen;
            shuttingDown_ = false;
            instance_.Reset();
        }
    }

    static inline engine::Handle<T> instance_;
    static inline bool shuttingDown_ = false;
    static inline std::uint64_t generation_ = 0;
};

}  // namespace StandardModule
