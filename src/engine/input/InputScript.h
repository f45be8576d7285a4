#pragma once
// Timed input from a text file, one command a line, for tests and demos:
//   at 0.5 drag 270 1600 540 800 0.4     press, move over 0.4 s, release
//   at 1.2 tap 540 960                   press and release
//   at 1.3 down 100 200 / move 120 260 / up 120 260
//   at 2 key back                        a key: back, enter, space, the arrows, 1, 2, 3, r, p
//   at 2 key left 3                      the same key pressed three times (1 to 100)
//   at 3 button a                        a controller button: a, b, x, y, start, lb, rb,
//                                        dpup, dpdown, dpleft, dpright...; a count as for keys
//   at 3 screenshot shot.png / at 3 dump scene.json / at 4 quit
//   at 2 phase drag                      frames from here on count as "drag"
//   at 2 focus lost / at 3 focus gained  the window loses or regains the focus
//   at 2 background / at 3 foreground    the host sends the program to the background and back
//   at 2 hold 30                         game time stands still until a signal, at most 30 s
// Positions are canvas reference units from the top-left, y down; times are
// seconds of unscaled game time. "#" starts a comment. Pointer events go into
// the same input queue as the mouse's; keys, controller buttons and host
// events (focus, background) go to the host, which delivers them as it
// delivers a real window's and a real controller's (without a host, keys and
// buttons go straight into the input queue).
//
// A script may also be a named pipe: its lines are then read as the run goes,
// in time order, and before each frame the script waits until it has a
// command later than that frame or the pipe is closed. A test can so choose
// the next moves from a scene dump the program wrote a moment before (the
// stepped clock of a headless run stands still while it waits).

#include <functional>
#include <memory>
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
            Button,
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
        PadButton button = PadButton::None;
        /// How many times a key or button is pressed.
        int count = 1;
        /// The file of a screenshot or dump; the name of a phase.
        std::string path;
        int line = 0;
    };

    /// Parses the whole text; on a bad line, empty with `error` = "line N: why".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    /// A regular file is read whole; a named pipe is read as the run goes (see above).
    static std::optional<InputScript> Load(const std::string& file, std::string& error);
    InputScript();
    ~InputScript();
    InputScript(InputScript&&) noexcept;
    InputScript& operator=(InputScript&&) noexcept;

    /// A streamed line that could not be read, as "line N: why: text"; the stream then
    /// counts as closed. Empty while all is well.
    const std::string& StreamError() const { return streamError_; }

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
    class Stream;
    void Start(const Command& c, const std::function<void(const Command&)>& host);
    /// A streamed script: reads lines until one lies after `now`, the stream ends, or a
    /// command that acts after a frame is due (it runs first).
    void ReadAhead(double now);
    /// Whether the stream must be read before the frame at `now` can be fed or followed.
    bool WaitsForLine(double now) const;
    /// Whether a command that acts after a frame is due by `now` and not yet run.
    bool ActionDue(double now) const;
    void RunActions(double now, const Actions& actions);
    std::vector<Command> commands_;
    std::unique_ptr<Stream> stream_;
    std::string streamError_;
    int linesRead_ = 0;
    std::size_t nextInput_ = 0;
    std::size_t nextAction_ = 0;
    struct ActiveDrag {
        Command command;
    };
    std::optional<ActiveDrag> drag_;
};

}  // namespace engine
