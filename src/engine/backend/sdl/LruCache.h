#pragma once
// A string-keyed cache that drops its least recently used entries once the
// summed cost of its entries passes a budget (bytes of textures, open fonts).
// The entry just inserted is never dropped, so a single oversized entry
// still works for the frame that needs it. The owner may stamp uses with its
// own clock (SetTick) and drop what was not used since a tick.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine::sdl {

template <class Value>
class LruCache {
public:
    explicit LruCache(std::size_t budget) : budget_(budget) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    /// The entry, now the most recently used; null when absent.
    Value* Find(const std::string& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->lastUse = tick_;
        return &it->second->value;
    }

    Value& Insert(std::string key, Value value, std::size_t cost) {
        Erase(key);
        order_.push_front({std::move(key), std::move(value), cost, tick_});
        index_.emplace(order_.front().key, order_.begin());
        total_ += cost;
        while (total_ > budget_ && order_.size() > 1) Erase(order_.back().key);
        return order_.front().value;
    }

    /// Drops the entry if it was last used before `tick`; true when it is gone (or was never held).
    bool DropIfUnusedSince(const std::string& key, std::uint64_t tick) {
        const auto it = index_.find(key);
        if (it == index_.end()) return true;
        if (it->second->lastUse >= tick) return false;
        Erase(key);
        return true;
    }

    void Clear() {
        index_.clear();
        order_.clear();
        total_ = 0;
    }
    std::size_t Size() const { return order_.size(); }
    /// The summed cost of the entries held.
    std::size_t Cost() const { return total_; }
    /// Uses from now on are stamped with `tick` (a frame number, say).
    void SetTick(std::uint64_t tick) { tick_ = tick; }
    /// Drops the least recently used entries last used before `tick` while more
    /// than `keep` is held; returns how many were dropped.
    std::size_t DropUnusedSince(std::uint64_t tick, std::size_t keep = 0) {
        std::size_t dropped = 0;
        while (total_ > keep && !order_.empty() && order_.back().lastUse < tick) {
            Erase(order_.back().key);
            ++dropped;
        }
        return dropped;
    }

private:
    struct Entry {
        std::string key;
        Value value;
        std::size_t cost;
        std::uint64_t lastUse;
    };

    void Erase(const std::string& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return;
        total_ -= it->second->cost;
        const auto node = it->second;
        index_.erase(it);
        order_.erase(node);
    }

    std::size_t budget_;
    std::size_t total_ = 0;
    std::uint64_t tick_ = 0;
    std::list<Entry> order_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace engine::sdl
