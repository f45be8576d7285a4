/*
 * Parses a timed script into commands sorted by time and plays them back around the frames. Feed
 * runs before a frame and takes the input commands; AfterFrame runs after it and takes the rest.
 * Each walks the same list with its own index and skips the other's kinds. A drag lasts over
 * several Feed calls and holds back later input until it ends. NextAt and PhaseAt only read this
 * state.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/ui/Camera.h"

namespace engine {
namespace {

using Kind = InputScript::Command::Kind;

// A script drives at most days of game time and points near the canvas (1080 x 1920);
// beyond that a number is a typo, and as a float position it would not even exist.
constexpr double kMaxSeconds = 1e6;
constexpr double kMaxCoordinate = 1e5;
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
// A hold waits for a test's signal, which comes within moments; ten minutes is a mistake.
constexpr double kMaxHoldSeconds = 600;

bool ReadNumbers(std::istringstream& in, int count, std::vector<double>& out) {
    for (int i = 0; i < count; ++i) {
        double v;
        // The negated comparison also refuses a NaN, which a plain "greater than" test would let
        // through.
        if (!(in >> v) || !(std::fabs(v) <= kMaxCoordinate)) return false;
        out.push_back(v);
    }
    return true;
}

std::optional<Key> KeyNamed(const std::string& name) {
    if (name == "back" || name == "escape") return Key::Back;
    if (name == "enter") return Key::Enter;
    if (name == "space") return Key::Space;
    return std::nullopt;
}

/// One command from the text after "at T"; empty with `why` on failure.
std::optional<InputScript::Command> ParseCommand(std::istringstream& in, std::string& why) {
    InputScript::Command c{};
    std::string verb;
    in >> verb;
    std::vector<double> n;
    if (verb == "drag") {
        // In the error returns here and below, the comma operator first stores the message in why
        // and then yields the empty optional.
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
        // Commands with a single point fill both ends with it.
        c.from = c.to = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    } else if (verb == "key") {
        std::string name;
        in >> name;
        auto key = KeyNamed(name);
        if (!key) return why = "unknown key \"" + name + "\"", std::nullopt;
        c.kind = Kind::Key;
        c.key = *key;
    } else if (verb == "screenshot" || verb == "dump") {
        in >> c.path;
        // The name is a single word, since extraction stops at white space. In "dump my
        // scene.json" the second word is left over and refused below as unexpected.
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
        c.on = verb == "background";
    } else if (verb == "hold") {
        if (!(in >> c.duration) || !(c.duration >= 0 && c.duration <= kMaxHoldSeconds))
            return why = "hold needs the longest wait, 0 to 600 seconds", std::nullopt;
        c.kind = Kind::Hold;
    } else {
        return why = verb.empty() ? "missing command" : "unknown command \"" + verb + "\"",
               std::nullopt;
    }
    std::string extra;
    if (in >> extra) return why = "unexpected \"" + extra + "\"", std::nullopt;
    return c;
}

/// Fed before a frame (pointer, keys and host events), as against acted on after one.
bool IsInput(Kind k) {
    // Kinds not listed here count as input, so a new kind that acts after a frame must be added or
    // AfterFrame will skip it.
    return k != Kind::Screenshot && k != Kind::Dump && k != Kind::Quit && k != Kind::Phase &&
           k != Kind::Hold;
}

void PushPointer(InputEvent::Type type, Vector2 reference) {
    // Script events use pointer id 0. The position is converted when the event is pushed, so it
    // follows the camera mapping of that moment.
    Input::Push({type, 0, Camera::ReferenceToScreenPoint(reference)});
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // Without a "#", find returns npos and substr keeps the whole line.
        const std::string content = raw.substr(0, raw.find('#'));
        std::istringstream in(content);
        std::string word;
        // Blank and comment-only lines are skipped but still counted, so line numbers in errors
        // match the file.
        if (!(in >> word)) continue;
        double at = 0;
        std::string why;
        std::optional<Command> c;
        if (word != "at" || !(in >> at) || at < 0 || at > kMaxSeconds)
            why = "expected \"at <seconds> <command>\" with 0 <= seconds <= 1000000";
        else
            c = ParseCommand(in, why);
        if (!c) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            return std::nullopt;
        }
        c->at = at;
        c->line = lineNo;
        script.commands_.push_back(*c);
    }
    // The playback loops stop at the first command not yet due, so they depend on this order. The
    // sort is stable to keep commands with equal times in file order, such as a down and an up
    // both at 1.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::exists(file, ec) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    // On failure file_size returns the largest possible value, so a file whose size cannot be read
    // is refused here as well.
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
            // Only the press is sent now; the moves and the release come from later Feed calls.
            PushPointer(InputEvent::Type::PointerDown, c.from);
            drag_ = ActiveDrag{c};
            break;
        case Kind::Tap:
            // Both events enter the queue together, so press and release fall in the same frame.
            PushPointer(InputEvent::Type::PointerDown, c.from);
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
            Input::Push({InputEvent::Type::KeyDown, 0, {}, c.key});
            Input::Push({InputEvent::Type::KeyUp, 0, {}, c.key});
            break;
        case Kind::Focus:
        case Kind::Background:
            if (host) host(c);
            break;
        default:
            break;
    }
}

void InputScript::Feed(double now, const std::function<void(const Command&)>& host) {
    constexpr double kEpsilon = 1e-9;
    if (drag_) {
        const Command& d = drag_->command;
        // Progress counts from the command's own time, whichever frame started it. A drag at 0.5
        // from (270, 1600) to (540, 800) over 0.4 s is at t = 0.5 when now is 0.7, which gives
        // (405, 1200). A zero duration goes straight to the end and avoids the division.
        const double t = d.duration <= 0 ? 1.0 : std::clamp((now - d.at) / d.duration, 0.0, 1.0);
        PushPointer(InputEvent::Type::PointerMove,
                    Vector2::Lerp(d.from, d.to, static_cast<float>(t)));
        // The last move has already reached the end point, so the release follows it in the same
        // frame. Clearing the drag lets the loop below start input that has waited.
        if (t >= 1.0) {
            PushPointer(InputEvent::Type::PointerUp, d.to);
            drag_.reset();
        }
    }
    // Input that falls due during a drag waits for its end. With a drag from 0.5 to 0.9, a tap at
    // 0.7 starts on the first Feed at 0.9 or later.
    while (nextInput_ < commands_.size() && !drag_) {
        const Command& c = commands_[nextInput_];
        if (!IsInput(c.kind)) {
            ++nextInput_;
            continue;
        }
        // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
        // slightly less than 1, yet a command at 1 is due.
        if (c.at > now + kEpsilon) break;
        ++nextInput_;
        Start(c, host);
    }
}

void InputScript::AfterFrame(double now, const Actions& actions) {
    constexpr double kEpsilon = 1e-9;
    while (nextAction_ < commands_.size()) {
        const Command& c = commands_[nextAction_];
        if (IsInput(c.kind)) {
            ++nextAction_;
            continue;
        }
        // A running drag does not delay these commands, so a screenshot at 0.7 is taken in the
        // middle of a drag from 0.5 to 0.9.
        if (c.at > now + kEpsilon) break;
        ++nextAction_;
        // A phase command matches none of these tests and is simply passed; PhaseAt finds it in
        // the full list.
        if (c.kind == Kind::Screenshot && actions.screenshot) actions.screenshot(c.path);
        if (c.kind == Kind::Dump && actions.dump) actions.dump(c.path);
        if (c.kind == Kind::Quit && actions.quit) actions.quit();
        if (c.kind == Kind::Hold && actions.hold) actions.hold(c.duration);
    }
}

bool InputScript::Finished() const {
    // Both indices must reach the end, so even a script of input alone needs AfterFrame calls
    // before it counts as finished.
    return nextInput_ >= commands_.size() && nextAction_ >= commands_.size() && !drag_;
}

double InputScript::NextAt(double now) const {
    constexpr double kEpsilon = 1e-9;
    if (drag_) return now;
    double next = std::numeric_limits<double>::infinity();
    // Input and actions not yet run, due or not (input is fed a frame after it is due).
    for (std::size_t i = nextInput_; i < commands_.size(); ++i)
        if (IsInput(commands_[i].kind)) {
            // The list is sorted, so the first match is the earliest.
            next = std::min(next, commands_[i].at);
            break;
        }
    for (std::size_t i = nextAction_; i < commands_.size(); ++i)
        if (!IsInput(commands_[i].kind) && commands_[i].kind != Kind::Phase) {
            next = std::min(next, commands_[i].at);
            break;
        }
    // Phases are searched from the start of the list and count only while still ahead, because
    // nothing has to be run for them.
    for (const Command& c : commands_)
        if (c.kind == Kind::Phase && c.at > now + kEpsilon) {
            next = std::min(next, c.at);
            break;
        }
    // An overdue command gives now rather than a time in the past, and infinity passes through
    // when nothing is left.
    return std::max(now, next);
}

std::string_view InputScript::PhaseAt(double now) const {
    constexpr double kEpsilon = 1e-9;
    std::string_view phase;
    for (const Command& c : commands_) {
        if (c.at > now + kEpsilon) break;
        // A later phase replaces an earlier one. The view returned points into the command's own
        // string, so it must not outlive the script.
        if (c.kind == Kind::Phase) phase = c.path;
    }
    return phase;
}

}  // namespace engine
