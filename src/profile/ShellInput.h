#pragma once
// The check every shell button makes before acting: the input gate is open
// (it then stays closed for a quarter second) and the press feedback plays.

class ShellInput {
public:
    /// False when the gate is closed; the press must then do nothing.
    static bool PassPress();
    static constexpr float kGateDelay = 0.25f;
};
