#pragma once
// A class-level event: subscribers run in subscription order; one added while
// the event is being raised is first called at the next raise; one removed
// while it is being raised is not called again, and removal is always safe.
// Subscribe returns a Subscription that unsubscribes when reset or destroyed,
// so a listener that forgets to unsubscribe cannot be called after its death.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
        bool removed = false;
    };
    struct State {
        std::vector<Entry> entries;
        int nextId = 1;
        int raising = 0;

        void Remove(int id) {
            for (auto& e : entries) {
                if (e.id == id) e.removed = true;
            }
            Compact();
        }
        void Compact() {
            if (raising == 0) std::erase_if(entries, [](const Entry& e) { return e.removed; });
        }
    };

public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<State> s, int id) : state_(std::move(s)), id_(id) {}
        Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(o.id_) {
            o.id_ = 0;
        }
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                Reset();
                state_ = std::move(o.state_);
                id_ = o.id_;
                o.id_ = 0;
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }

        void Reset() {
            if (auto s = state_.lock(); s && id_ != 0) s->Remove(id_);
            state_.reset();
            id_ = 0;
        }
        bool Active() const { return id_ != 0 && !state_.expired(); }

    private:
        std::weak_ptr<State> state_;
        int id_ = 0;
    };

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) {
        const int id = state_->nextId++;
        state_->entries.push_back(Entry{id, std::move(fn)});
        return Subscription(state_, id);
    }

    void Raise(Args... args) {
        auto keep = state_;  // a subscriber may destroy the event's owner
        State& s = *keep;
        const std::size_t count = s.entries.size();
        ++s.raising;
        for (std::size_t i = 0; i < count; ++i) {
            if (s.entries[i].removed) continue;
            // Copy: the entry vector may grow (and move) during the call.
            auto fn = s.entries[i].fn;
            fn(args...);
        }
        --s.raising;
        s.Compact();
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (auto& e : state_->entries) n += e.removed ? 0 : 1;
        return n;
    }
    /// Drops every subscriber (tests and game reset use it).
    void Clear() {
        for (auto& e : state_->entries) e.removed = true;
        state_->Compact();
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
