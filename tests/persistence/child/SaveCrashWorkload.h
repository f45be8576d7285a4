#pragma once
// The record the save-file crash child writes at each step, shared with the
// parent so it can tell a complete record of either step from a torn one.
// Sizes run from a few bytes to many pages, so a write takes several calls.

#include <cstdint>
#include <string>

namespace crashtest {

struct SaveRecord {
    std::int32_t step = 0;
    std::string blob;

    template <class Self, class F>
    static void Fields(Self& self, F&& field) {
        field("step", self.step);
        field("blob", self.blob);
    }
    bool operator==(const SaveRecord&) const = default;
};

inline SaveRecord SaveRecordFor(std::int32_t step) {
    const std::string unit = std::to_string(step) + ";";
    const std::size_t length = static_cast<std::size_t>(step) * 7919 % 96000;
    SaveRecord record{step, {}};
    while (record.blob.size() < length) record.blob += unit;
    record.blob.resize(length);
    return record;
}

}  // namespace crashtest
