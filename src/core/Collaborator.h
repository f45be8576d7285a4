#pragma once
// A controller of the game screen that a component works with, found once: later calls
// read the kept handle, and a missing one is logged once, by name, instead of being
// looked up and dereferenced on every call.

#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

template <class T>
class Collaborator {
public:
    /// `owner` and `name` only word the error line.
    T* Find(const engine::Component& owner, std::string_view user, std::string_view name) {
        if (T* found = handle_.Get()) return found;
        handle_ = T::Instance();
        if (!handle_ && !reported_) {
            engine::Log::Errorf("[{}] '{}' finds no {} in the scene", user, owner.GetNode()->name,
                                name);
            reported_ = true;
        }
        return handle_.Get();
    }

private:
    engine::Handle<T> handle_;
    bool reported_ = false;
};
