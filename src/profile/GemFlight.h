#pragma once
// A few gems flying from one place on the canvas to another (a reward to the
// balance), drawn above everything and gone when they land. Visual only.

namespace engine {
class Node;
}

class GemFlight {
public:
    /// Gems leave `from` one after another, the first `delay` seconds from now, and land on
    /// `to`; nothing when either is missing.
    static void Play(const engine::Node* from, const engine::Node* to, int gems = 5,
                     float delay = 0);
};
