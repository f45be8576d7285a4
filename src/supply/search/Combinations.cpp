#include "supply/search/Combinations.h"

namespace BlockModules::Scripts {

Combinations::Combinations(int count, int size) : n(count), k(size) {
    done = k < 0 || n < k;
}

bool Combinations::Next() {
    if (done) return false;
    if (!started) {
        started = true;
        indices.resize(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) indices[static_cast<std::size_t>(i)] = i;
        return true;
    }
    done = !Advance();
    return !done;
}

bool Combinations::Advance() {
    // The rightmost position that can still move right moves by one; the ones after
    // it restart just behind it.
    for (int i = k - 1; i >= 0; --i) {
        auto& slot = indices[static_cast<std::size_t>(i)];
        if (slot < n - k + i) {
            ++slot;
            for (int j = i + 1; j < k; ++j)
                indices[static_cast<std::size_t>(j)] = indices[static_cast<std::size_t>(j - 1)] + 1;
            return true;
        }
    }
    return false;
}

}  // namespace BlockModules::Scripts
