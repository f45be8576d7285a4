#pragma once
// Timed input from a text file, one command a line, for tests and demos:
//   at 0.5 drag 270 1600 540 800 0.4     press, move over 0.4 s, release
//   at 1.2 tap 540 960                   press and release
//   at 1.3 down 100 200 / move 120 260 / up 120 260
//   at 2 key back                        (also enter, space)
//   at 3 screenshot shot.png / at 3 dump scene.json / at 4 quit
//   at 2 phase drag                      frames from here on count as "drag"
//   at 2 focus lost / at 3 focus gained  the window loses or regains the focus
//   at 2 background / at 3 foreground    the host sends the program to the background and back
//   at 2 hold 30                         game time stands still until a signal, at most 30 s
// Positions are canvas reference units from the top-left, y down; times are
// seconds of unscaled game time. "#" starts a comment. Events go into the
// same input queue as the mouse's; host events (focus, background) go to the
// host, which delivers them as it delivers a real window's.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

class InputScript {
public:
    struct Command {
        enum class Kind {
            Drag,
            Tap,
            Down,
            Move,
            Up,
            Key,
            Screenshot,
            Dump,
            Quit,
            Phase,
            Focus,
            Background,
            Hold
        };
        Kind kind;
        double at = 0;
        Vector2 from{}, to{};
        /// Of a drag, and the longest wait of a hold.
        double duration = 0;
        /// Focus: gained (true) or lost; Background: entered (true) or left.
        bool on = false;
        Key key = Key::None;
        /// The file of a screenshot or dump; the name of a phase.
        std::string path;
        int line = 0;
    };

    /// Parses the whole text; on a bad line, empty with `error` = "line N: why".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::string& file, std::string& error);

    /// Called before each frame with the time that frame will have: pushes the input due by
    /// then, and hands the focus and background commands due to `host`.
    void Feed(double now, const std::function<void(const Command&)>& host = {});
    /// What the program does for the commands that act after a frame; an empty one is skipped.
    struct Actions {
        std::function<void(const std::string&)> screenshot, dump;
        std::function<void()> quit;
        /// Waits for a signal, at most the seconds given.
        std::function<void(double)> hold;
    };
    /// Called after each frame with its time: runs the screenshot, dump, quit and hold
    /// commands due.
    void AfterFrame(double now, const Actions& actions);
    bool Finished() const;
    /// When the script next has something to do: `now` while a drag moves or a
    /// command is due but not yet run, else the time of the next command or
    /// phase; infinity when done. A host that waits between frames wakes by then.
    double NextAt(double now) const;
    /// The name of the last phase marked at or before `now`; empty before the first.
    std::string_view PhaseAt(double now) const;
    const std::vector<Command>& Commands() const { return commands_; }

private:
    void Start(const Command& c, const std::function<void(const Command&)>& host);
    std::vector<Command> commands_;
    std::size_t nextInput_ = 0;
    std::size_t nextAction_ = 0;
    struct ActiveDrag {
        Command command;
    };
    std::optional<ActiveDrag> drag_;
};

}  // namespace engine
