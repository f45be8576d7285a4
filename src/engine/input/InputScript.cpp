/*
 * Plays a text script of timed commands: pointer, key and button input goes to Input or the host,
 * actions such as screenshots and dumps go to callbacks. A regular file is parsed whole and sorted
 * by time, while a named pipe is read line by line as time catches up with its last line. Both
 * fill commands_, which two cursors walk separately: Feed moves nextInput_ before a frame,
 * AfterFrame moves nextAction_ after it. A drag spans several calls of Feed and holds back later
 * input. Phases trigger nothing; PhaseAt looks them up by time.
 */
#include "engine/input/InputScript.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/app/QuitSignal.h"
#include "engine/input/Input.h"
#include "engine/ui/Camera.h"

namespace engine {
namespace {

using Kind = InputScript::Command::Kind;

// A script drives at most days of game time and points near the canvas (1080 x 1920);
// beyond that a number is a typo, and as a float position it would not even exist.
constexpr double kMaxSeconds = 1e6;
constexpr double kMaxCoordinate = 1e5;
// 16 * 1048576 = 16777216 bytes, for a whole file as well as for the running total of a stream.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
// A hold waits for a test's signal, which comes within moments; ten minutes is a mistake.
constexpr double kMaxHoldSeconds = 600;
// A key pressed a hundred times in one frame is a typo.
constexpr int kMaxPresses = 100;

bool ReadNumbers(std::istringstream& in, int count, std::vector<double>& out) {
    for (int i = 0; i < count; ++i) {
        double v;
        // The comparison is negated so that a NaN, for which every comparison is false, would be
        // refused too.
        if (!(in >> v) || !(std::fabs(v) <= kMaxCoordinate)) return false;
        out.push_back(v);
    }
    return true;
}

constexpr std::array<std::pair<std::string_view, Key>, 13> kKeyNames{{
    {"back", Key::Back},
    {"escape", Key::Back},
    {"enter", Key::Enter},
    {"space", Key::Space},
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"1", Key::Digit1},
    {"2", Key::Digit2},
    {"3", Key::Digit3},
    {"r", Key::R},
    {"p", Key::P},
}};

// The standard pad's names, and short ones for the shoulders and the d-pad.
constexpr std::array<std::pair<std::string_view, PadButton>, 21> kButtonNames{{
    {"a", PadButton::A},
    {"b", PadButton::B},
    {"x", PadButton::X},
    {"y", PadButton::Y},
    {"back", PadButton::Back},
    {"guide", PadButton::Guide},
    {"start", PadButton::Start},
    {"leftstick", PadButton::LeftStick},
    {"rightstick", PadButton::RightStick},
    {"leftshoulder", PadButton::LeftShoulder},
    {"rightshoulder", PadButton::RightShoulder},
    {"lb", PadButton::LeftShoulder},
    {"rb", PadButton::RightShoulder},
    {"dpup", PadButton::DpadUp},
    {"dpdown", PadButton::DpadDown},
    {"dpleft", PadButton::DpadLeft},
    {"dpright", PadButton::DpadRight},
    {"up", PadButton::DpadUp},
    {"down", PadButton::DpadDown},
    {"left", PadButton::DpadLeft},
    {"right", PadButton::DpadRight},
}};

template <class T, std::size_t N>
std::optional<T> Named(const std::array<std::pair<std::string_view, T>, N>& table,
                       const std::string& name) {
    // The match is exact, including case. A missing name arrives as an empty string, matches no
    // entry and is reported as unknown.
    for (const auto& [n, value] : table)
        if (n == name) return value;
    return std::nullopt;
}

/// The optional press count after a key or button name: 1 when absent.
bool ReadCount(std::istringstream& in, int& count) {
    count = 1;
    std::string word;
    if (!(in >> word)) return true;
    std::size_t used = 0;
    try {
        count = std::stoi(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    // stoi stops at the first character that is no digit: "3x" gives 3 with one character used out
    // of two, so comparing the lengths refuses it. Text without a number, or one too large for an
    // int, throws above.
    return used == word.size() && count >= 1 && count <= kMaxPresses;
}

/// One command from the text after "at T"; empty with `why` on failure.
std::optional<InputScript::Command> ParseCommand(std::istringstream& in, std::string& why) {
    // Each verb sets only the fields it uses; ParseLine adds the time and the line number
    // afterwards.
    InputScript::Command c{};
    std::string verb;
    in >> verb;
    std::vector<double> n;
    if (verb == "drag") {
        // The comma operator stores the message in `why` and then yields the empty result; the
        // other failures below return the same way.
        if (!ReadNumbers(in, 4, n) || !(in >> c.duration))
            return why = "drag needs x1 y1 x2 y2 (each within +-100000) and seconds", std::nullopt;
        c.kind = Kind::Drag;
        c.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
        c.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
        if (c.duration < 0 || c.duration > kMaxSeconds)
            return why = "drag duration must be 0 to 1000000 seconds", std::nullopt;
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        if (!ReadNumbers(in, 2, n))
            return why = verb + " needs x y (each within +-100000)", std::nullopt;
        c.kind = verb == "tap"    ? Kind::Tap
                 : verb == "down" ? Kind::Down
                 : verb == "move" ? Kind::Move
                                  : Kind::Up;
        // Start reads only `from` for these verbs; `to` repeats it so that the command describes a
        // single point.
        c.from = c.to = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    } else if (verb == "key" || verb == "button") {
        std::string name;
        in >> name;
        if (verb == "key") {
            const auto key = Named(kKeyNames, name);
            if (!key) return why = "unknown key \"" + name + "\"", std::nullopt;
            c.kind = Kind::Key;
            c.key = *key;
        } else {
            const auto button = Named(kButtonNames, name);
            if (!button) return why = "unknown button \"" + name + "\"", std::nullopt;
            c.kind = Kind::Button;
            c.button = *button;
        }
        if (!ReadCount(in, c.count))
            return why = verb + " presses must be a whole number from 1 to 100", std::nullopt;
    } else if (verb == "screenshot" || verb == "dump") {
        in >> c.path;
        if (c.path.empty()) return why = verb + " needs a file name", std::nullopt;
        c.kind = verb == "screenshot" ? Kind::Screenshot : Kind::Dump;
    } else if (verb == "phase") {
        in >> c.path;
        if (c.path.empty()) return why = "phase needs a name", std::nullopt;
        c.kind = Kind::Phase;
    } else if (verb == "quit") {
        c.kind = Kind::Quit;
    } else if (verb == "focus") {
        std::string change;
        in >> change;
        if (change != "lost" && change != "gained")
            return why = "focus needs \"lost\" or \"gained\"", std::nullopt;
        c.kind = Kind::Focus;
        c.on = change == "gained";
    } else if (verb == "background" || verb == "foreground") {
        c.kind = Kind::Background;
        // Both verbs share one kind, and `on` is true for going to the background, so the host
        // tells the direction from the flag.
        c.on = verb == "background";
    } else if (verb == "hold") {
        if (!(in >> c.duration) || !(c.duration >= 0 && c.duration <= kMaxHoldSeconds))
            return why = "hold needs the longest wait, 0 to 600 seconds", std::nullopt;
        c.kind = Kind::Hold;
    } else {
        return why = verb.empty() ? "missing command" : "unknown command \"" + verb + "\"",
               std::nullopt;
    }
    // Words left over after a complete command are an error: "at 1 tap 5 5 6" fails on "6" rather
    // than ignoring it.
    std::string extra;
    if (in >> extra) return why = "unexpected \"" + extra + "\"", std::nullopt;
    return c;
}

/// Fed before a frame (pointer, keys and host events), as against acted on after one.
bool IsInput(Kind k) {
    // Kinds not listed here count as input. A new action has to be added, or Feed would consume it
    // and RunActions would skip it.
    return k != Kind::Screenshot && k != Kind::Dump && k != Kind::Quit && k != Kind::Phase &&
           k != Kind::Hold;
}

void PushPointer(InputEvent::Type type, Vector2 reference) {
    // The point is converted when it is pushed, so it follows the camera's mapping at that moment.
    // The pointer id is 0 throughout, so a script drives a single pointer.
    Input::Push({type, 0, Camera::ReferenceToScreenPoint(reference)});
}

/// One line numbered `lineNo`: false with `error` when it cannot be read; `command` stays
/// empty for a blank or comment line.
bool ParseLine(const std::string& raw, int lineNo, std::optional<InputScript::Command>& command,
               std::string& error) {
    command.reset();
    // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
    // words are read, so a file or phase name cannot contain '#'.
    const std::string content = raw.substr(0, raw.find('#'));
    std::istringstream in(content);
    std::string word;
    if (!(in >> word)) return true;
    double at = 0;
    std::string why;
    if (word != "at" || !(in >> at) || at < 0 || at > kMaxSeconds)
        why = "expected \"at <seconds> <command>\" with 0 <= seconds <= 1000000";
    else
        command = ParseCommand(in, why);
    if (!command) {
        error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
        return false;
    }
    command->at = at;
    command->line = lineNo;
    return true;
}

}  // namespace

/// The read end of a named pipe, read a line at a time. Waiting for a line ends when the
/// writer closes the pipe or the program is asked to quit by a signal.
class InputScript::Stream {
public:
    // Takes over the descriptor and closes it on destruction; copying is deleted because two
    // owners would close it twice.
    explicit Stream(int fd) : fd_(fd) {}
    ~Stream() { close(fd_); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    /// The next line without its newline; empty at the end of the stream.
    std::optional<std::string> ReadLine() {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            // Complete lines still buffered were returned above even after closing. A last line
            // without a newline is handed out once here, and the exchange empties the buffer so
            // that the next call reports the end.
            if (closed_) {
                if (buffer_.empty()) return std::nullopt;
                return std::exchange(buffer_, std::string());
            }
            Fill();
        }
    }
    /// Bytes read so far.
    std::uintmax_t BytesRead() const { return bytes_; }

private:
    void Fill() {
        pollfd p{fd_, POLLIN, 0};
        // Short waits, so that a signal's request to quit is seen while the writer is silent.
        const int ready = poll(&p, 1, 100);
        // Asked after every wait, whether or not data came, so a busy writer cannot delay a quit.
        if (QuitSignal::Received() != 0) {
            closed_ = true;
            return;
        }
        // An interrupted poll is not the end of the pipe; ReadLine simply calls Fill again.
        if (ready < 0 && errno != EINTR) closed_ = true;
        if (ready <= 0) return;
        std::array<char, 4096> chunk;
        const ssize_t n = read(fd_, chunk.data(), chunk.size());
        // Interrupted, or nothing to read after all on the non-blocking descriptor: the pipe is
        // still open.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        // Zero bytes mean that the writer has closed its end; a negative count here is a real read
        // error.
        if (n <= 0) {
            closed_ = true;
            return;
        }
        buffer_.append(chunk.data(), static_cast<std::size_t>(n));
        bytes_ += static_cast<std::uintmax_t>(n);
    }

    int fd_;
    std::string buffer_;
    std::uintmax_t bytes_ = 0;
    // No more bytes will be read, though buffer_ may still hold lines to return.
    bool closed_ = false;
};

// Defaulted here, below the definition of Stream, because destroying one through its owning
// pointer needs the complete type.
InputScript::InputScript() = default;
InputScript::~InputScript() = default;
InputScript::InputScript(InputScript&&) noexcept = default;
InputScript& InputScript::operator=(InputScript&&) noexcept = default;

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNo = 0;
    std::optional<Command> c;
    while (std::getline(lines, raw)) {
        // One unreadable line rejects the whole script, so a file never runs in part.
        if (!ParseLine(raw, ++lineNo, c, error)) return std::nullopt;
        if (c) script.commands_.push_back(*c);
    }
    // Lines may stand in any order in a file. The sort is stable, so commands of the same time
    // keep their order: a dump written before a quit at 2 s still comes first.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.at < b.at; });
    return script;
}

bool InputScript::ActionDue(double now) const {
    // Slack for time summed from frame steps: ten steps of 0.1 add up to 0.9999999999999999, which
    // must still reach a command at 1.
    constexpr double kEpsilon = 1e-9;
    for (std::size_t i = nextAction_; i < commands_.size(); ++i) {
        // Commands are in time order, so the first one beyond now ends the search.
        if (commands_[i].at > now + kEpsilon) return false;
        if (!IsInput(commands_[i].kind)) return true;
    }
    return false;
}

bool InputScript::WaitsForLine(double now) const {
    constexpr double kEpsilon = 1e-9;
    if (!stream_) return false;
    // Lines come in time order, so once one beyond now has been read, everything due is known.
    // With the last command at 5, nothing is read at 3, and reading resumes at 5.
    if (!commands_.empty() && commands_.back().at > now + kEpsilon) return false;
    // A dump or screenshot due comes first: the writer may be waiting for it.
    return !ActionDue(now);
}

void InputScript::ReadAhead(double now) {
    // ReadLine blocks until the writer sends a line, closes the pipe or a quit is asked for, so
    // the frame waits with it. The loop ends at a line beyond now, an action due or the end of the
    // stream.
    while (WaitsForLine(now)) {
        std::optional<std::string> raw = stream_->ReadLine();
        // Checked on the total after each line; the line that passes the limit is discarded with
        // the stream.
        if (stream_->BytesRead() > kMaxScriptBytes) {
            streamError_ = "line " + std::to_string(linesRead_ + 1) +
                           ": the stream passed 16 MiB; not a script";
            raw.reset();
        }
        if (!raw) {
            // Dropping the stream stops only the reading: commands already taken in still run.
            stream_.reset();
            break;
        }
        std::optional<Command> c;
        if (!ParseLine(*raw, ++linesRead_, c, streamError_)) {
            stream_.reset();
            break;
        }
        if (!c) continue;
        // Unlike in Parse, a late line cannot be sorted into place, since commands after it may
        // already have run. An equal time is accepted.
        if (!commands_.empty() && c->at < commands_.back().at) {
            std::ostringstream at;
            at << commands_.back().at;
            streamError_ = "line " + std::to_string(c->line) +
                           ": a streamed script runs in time order, and an earlier line is at " +
                           at.str() + " s: " + *raw;
            stream_.reset();
            break;
        }
        // Growing the vector may move the commands, but both cursors are indexes and stay right.
        commands_.push_back(*c);
    }
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_fifo(file, ec)) {
        // Not blocking: a pipe whose writer has not come yet reads as empty, not as closed.
        const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot read " + file;
            return std::nullopt;
        }
        // The script starts empty and Load succeeds before any line has been written; errors in
        // the lines turn up later in streamError_.
        InputScript script;
        script.stream_ = std::make_unique<Stream>(fd);
        return script;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::exists(file, ec) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    // The size is checked before reading, so an oversized file is not taken into memory first.
    if (std::filesystem::file_size(file, ec) > kMaxScriptBytes) {
        error = "larger than 16 MiB; not a script";
        return std::nullopt;
    }
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

void InputScript::Start(const Command& c, const std::function<void(const Command&)>& host) {
    switch (c.kind) {
        case Kind::Drag:
            PushPointer(InputEvent::Type::PointerDown, c.from);
            // Only the press is sent now; Feed sends the moves and the release in later calls.
            drag_ = ActiveDrag{c};
            break;
        case Kind::Tap:
            PushPointer(InputEvent::Type::PointerDown, c.from);
            // Press and release are queued together at the same point, so no drag can begin
            // between them.
            PushPointer(InputEvent::Type::PointerUp, c.from);
            break;
        case Kind::Down:
            PushPointer(InputEvent::Type::PointerDown, c.from);
            break;
        case Kind::Move:
            PushPointer(InputEvent::Type::PointerMove, c.from);
            break;
        case Kind::Up:
            PushPointer(InputEvent::Type::PointerUp, c.from);
            break;
        case Kind::Key:
        case Kind::Button:
            // A host takes over the whole command, count included, and nothing is queued here.
            if (host) {
                host(c);
                break;
            }
            // All presses land in one frame: a count of 3 queues six events, down and up in turn,
            // and each down follows an up, so it is not taken for a key still held.
            for (int i = 0; i < c.count; ++i) {
                if (c.kind == Kind::Key) {
                    Input::Push({InputEvent::Type::KeyDown, 0, {}, c.key});
                    Input::Push({InputEvent::Type::KeyUp, 0, {}, c.key});
                } else {
                    Input::Push({InputEvent::Type::ButtonDown, 0, {}, Key::None, c.button});
                    Input::Push({InputEvent::Type::ButtonUp, 0, {}, Key::None, c.button});
                }
            }
            break;
        case Kind::Focus:
        case Kind::Background:
            if (host) host(c);
            break;
        // Actions do not get here, because Feed passes over them.
        default:
            break;
    }
}

void InputScript::Feed(double now, const std::function<void(const Command&)>& host) {
    constexpr double kEpsilon = 1e-9;
    // Must come first, so that lines due now are in commands_ before the input cursor moves.
    ReadAhead(now);
    if (drag_) {
        const Command& d = drag_->command;
        // For a drag from x 0 to x 100 at 2 s lasting 0.5 s, now = 2.25 gives t = 0.5 and x = 50;
        // from 2.5 on t stays at 1. A duration of 0 goes straight to the end without dividing by
        // it.
        const double t = d.duration <= 0 ? 1.0 : std::clamp((now - d.at) / d.duration, 0.0, 1.0);
        PushPointer(InputEvent::Type::PointerMove,
                    Vector2::Lerp(d.from, d.to, static_cast<float>(t)));
        // The final move to the end point was queued just above, so the release happens where the
        // pointer already is.
        if (t >= 1.0) {
            PushPointer(InputEvent::Type::PointerUp, d.to);
            drag_.reset();
        }
    }
    // Input that falls due during a drag waits for it. Once the drag ends, everything overdue is
    // started in this same call, unless another drag begins and stops the loop again.
    while (nextInput_ < commands_.size() && !drag_) {
        const Command& c = commands_[nextInput_];
        if (!IsInput(c.kind)) {
            // Actions are passed whatever their time; the other cursor runs them.
            ++nextInput_;
            continue;
        }
        if (c.at > now + kEpsilon) break;
        ++nextInput_;
        Start(c, host);
    }
}

void InputScript::AfterFrame(double now, const Actions& actions) {
    RunActions(now, actions);
    // A streamed script learns what else is due only after acting on what it had: the
    // writer may be waiting for the dump just written before it says more.
    while (WaitsForLine(now)) {
        // Of the three ways this can end, only an action due now leads to another round. Input
        // read here is not played until the next Feed.
        ReadAhead(now);
        RunActions(now, actions);
    }
}

void InputScript::RunActions(double now, const Actions& actions) {
    constexpr double kEpsilon = 1e-9;
    while (nextAction_ < commands_.size()) {
        const Command& c = commands_[nextAction_];
        if (IsInput(c.kind)) {
            ++nextAction_;
            continue;
        }
        if (c.at > now + kEpsilon) break;
        // The cursor moves before the callback, so an action is not repeated even if its callback
        // throws.
        ++nextAction_;
        if (c.kind == Kind::Screenshot && actions.screenshot) actions.screenshot(c.path);
        if (c.kind == Kind::Dump && actions.dump) actions.dump(c.path);
        // Quitting does not end the loop: other actions due by now still run. An action without a
        // callback, like a phase, is just passed.
        if (c.kind == Kind::Quit && actions.quit) actions.quit();
        if (c.kind == Kind::Hold && actions.hold) actions.hold(c.duration);
    }
}

bool InputScript::Finished() const {
    // An open stream may still bring commands, and a drag outlives its place in the list, so both
    // count as unfinished.
    return !stream_ && nextInput_ >= commands_.size() && nextAction_ >= commands_.size() && !drag_;
}

double InputScript::NextAt(double now) const {
    constexpr double kEpsilon = 1e-9;
    // A running drag needs a move every frame.
    if (drag_) return now;
    // A stream with nothing read beyond now is read at the next frame.
    if (WaitsForLine(now)) return now;
    // Infinity is what the caller gets when nothing is left to wait for.
    double next = std::numeric_limits<double>::infinity();
    // Input and actions not yet run, due or not (input is fed a frame after it is due).
    for (std::size_t i = nextInput_; i < commands_.size(); ++i)
        if (IsInput(commands_[i].kind)) {
            next = std::min(next, commands_[i].at);
            break;
        }
    for (std::size_t i = nextAction_; i < commands_.size(); ++i)
        if (!IsInput(commands_[i].kind) && commands_[i].kind != Kind::Phase) {
            // The first match is the earliest, since commands are in time order; the same holds
            // for the loops before and after.
            next = std::min(next, commands_[i].at);
            break;
        }
    for (const Command& c : commands_)
        if (c.kind == Kind::Phase && c.at > now + kEpsilon) {
            next = std::min(next, c.at);
            break;
        }
    // Overdue commands give now, not a time already gone: input at 2.0 still unfed at 2.01 gives
    // 2.01.
    return std::max(now, next);
}

std::string_view InputScript::PhaseAt(double now) const {
    constexpr double kEpsilon = 1e-9;
    std::string_view phase;
    for (const Command& c : commands_) {
        if (c.at > now + kEpsilon) break;
        // The last phase reached wins: with phases at 1 and 3, a time of 2 gives the first and 3
        // the second; before 1 the result is empty. Neither cursor is involved, so the answer
        // depends only on the commands read so far.
        if (c.kind == Kind::Phase) phase = c.path;
    }
    // The view points into the command's own string, so use it before more commands are added or
    // the script is destroyed.
    return phase;
}

}  // namespace engine
