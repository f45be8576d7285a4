#pragma once
// A controller of the game screen that a component works with, found once: later calls
// read the kept handle, and a missing one is logged once, by name, instead of being
// looked up and dereferenced on every call.

#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

template <class T>
class Collaborator {
public:
    /// `owner` and `name` only word the error line.
    T* Find(const engine::Component& owner, std::string_view user, std::string_view name) {
        if (T* found = Peek()) return found;
        if (FirstMiss())
            engine::Log::Errorf("[{}] '{}' finds no {} in the scene", user, owner.GetNode()->name,
                                name);
        return nullptr;
    }

    /// For a user that is not a component.
    T* Find(std::string_view user, std::string_view name) {
        if (T* found = Peek()) return found;
        if (FirstMiss()) engine::Log::Errorf("[{}] finds no {} in the scene", user, name);
        return nullptr;
    }

    /// The kept one, looked up without a report while there is none: for one that may rightly
    /// be missing, such as the game screen seen from the shell before the first game.
    T* Peek() {
        if (!handle_) handle_ = T::Instance();
        return handle_.Get();
    }

private:
    bool FirstMiss() { return !std::exchange(reported_, true); }

    engine::Handle<T> handle_;
    bool reported_ = false;
};
