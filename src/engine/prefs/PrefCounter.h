#pragma once
// The one way a counter kept in the preferences moves: the sum saturates at the
// int32 limits, so a stored count at its limit stays there instead of wrapping to
// the other end (which would be undefined behaviour before it is stored).

#include <cstdint>
#include <string_view>

namespace engine {

class PrefCounter {
public:
    /// current + delta, held within the int32 range.
    static std::int32_t Add(std::int32_t current, std::int64_t delta);
    /// Reads the counter at key (def when absent), stores it moved by delta and returns
    /// the stored value. Does not flush: the caller saves when its moment comes.
    static std::int32_t Increase(std::string_view key, std::int64_t delta = 1,
                                 std::int32_t def = 0);
};

}  // namespace engine
