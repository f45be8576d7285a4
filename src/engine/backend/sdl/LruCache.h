#pragma once
// A string-keyed cache that drops its least recently used entries once the
// summed cost of its entries passes a budget (bytes of textures, open fonts).
// The entry just inserted is never dropped, so a single oversized entry
// still works for the frame that needs it.

#include <cstddef>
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
        return &it->second->value;
    }

    Value& Insert(std::string key, Value value, std::size_t cost) {
        Erase(key);
        order_.push_front({std::move(key), std::move(value), cost});
        index_.emplace(order_.front().key, order_.begin());
        total_ += cost;
        while (total_ > budget_ && order_.size() > 1) Erase(order_.back().key);
        return order_.front().value;
    }

    void Clear() {
        index_.clear();
        order_.clear();
        total_ = 0;
    }
    std::size_t Size() const { return order_.size(); }

private:
    struct Entry {
        std::string key;
        Value value;
        std::size_t cost;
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
    std::list<Entry> order_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace engine::sdl
