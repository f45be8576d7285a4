/*
 * Carries the window's place, size and fullscreen flag from one run to the next as JSON text, and
 * decides where the next window opens. Load passes the file's text to Parse, which refuses a
 * record as a whole when one field is bad; Save writes what Format produces. PlaceWindow then
 * weighs the loaded state, or none, against the displays' usable areas. A failed read or parse is
 * logged and ends as an empty state, so start-up goes on without one.
 */
#include "engine/backend/sdl/WindowState.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace engine::sdl {
namespace {

using nlohmann::json;

/// The integer field `name` of `record` into `out` when it lies in [low, high].
bool ReadInt(const json& record, const char* name, int low, int high, int& out,
             std::string& problem) {
    // A number written as 800.0 parses as floating point, so it is refused here like a string or
    // an absent field.
    const auto it = record.find(name);
    if (it == record.end() || !it->is_number_integer()) {
        problem = std::string("\"") + name + "\" is missing or not a whole number";
        return false;
    }
    const auto value = it->get<long long>();
    // The range is checked before the narrowing cast, and out stays untouched on failure.
    if (value < low || value > high) {
        problem = std::string("\"") + name + "\" is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

bool ScreenRect::Contains(const ScreenRect& inner) const {
    // In 64 bits: a corner near the limits plus a side must not wrap.
    const auto right = [](const ScreenRect& r) { return static_cast<long long>(r.x) + r.width; };
    const auto bottom = [](const ScreenRect& r) { return static_cast<long long>(r.y) + r.height; };
    // Edges may touch: in an area 1920 wide starting at x 0, a window 400 wide fits at x 1520
    // (1520 + 400 = 1920) but not at 1521.
    return inner.width > 0 && inner.height > 0 && inner.x >= x && inner.y >= y &&
           right(inner) <= right(*this) && bottom(inner) <= bottom(*this);
}

std::optional<WindowState> WindowState::Parse(std::string_view text, std::string& problem) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const json record = json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    WindowState state;
    ScreenRect& w = state.window;
    // The chain stops at the first bad field, so problem describes that one.
    if (!ReadInt(record, "x", -kMaxCoordinate, kMaxCoordinate, w.x, problem) ||
        !ReadInt(record, "y", -kMaxCoordinate, kMaxCoordinate, w.y, problem) ||
        !ReadInt(record, "width", 1, kMaxWindowSide, w.width, problem) ||
        !ReadInt(record, "height", 1, kMaxWindowSide, w.height, problem))
        return std::nullopt;
    const auto fullscreen = record.find("fullscreen");
    if (fullscreen == record.end() || !fullscreen->is_boolean()) {
        problem = "\"fullscreen\" is missing or not true or false";
        return std::nullopt;
    }
    state.fullscreen = fullscreen->get<bool>();
    return state;
}

std::string WindowState::Format() const {
    return json{{"x", window.x},
                {"y", window.y},
                {"width", window.width},
                {"height", window.height},
                {"fullscreen", fullscreen}}
               .dump(2) +
           "\n";
}

std::optional<WindowState> WindowState::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets failbit without eofbit and is caught here.
    if (!in.good() && !in.eof()) {
        Log::Warningf("[SDL] cannot read the window state {}; the window opens as new",
                      file.string());
        return std::nullopt;
    }
    std::string problem;
    std::optional<WindowState> state = Parse(text.str(), problem);
    if (!state)
        Log::Warningf("[SDL] ignoring the window state {}: {}; the window opens as new",
                      file.string(), problem);
    return state;
}

bool WindowState::Save(const std::filesystem::path& file) const {
    std::string error;
    if (SafeFile::TryReplace(file, Format(), {}, &error)) return true;
    Log::Warningf("[SDL] cannot write the window state: {}", error);
    return false;
}

WindowPlacement PlaceWindow(WindowSize requested, bool sizeGiven,
                            const std::optional<WindowState>& remembered,
                            const std::vector<ScreenRect>& usable) {
    WindowPlacement out;
    out.size = requested;
    // Set before the early returns, so a remembered fullscreen holds even when the old place
    // cannot be used.
    out.fullscreen = remembered && remembered->fullscreen && !sizeGiven;
    if (usable.empty()) return out;
    const ScreenRect& first = usable.front();
    if (remembered) {
        const ScreenRect& was = remembered->window;
        const ScreenRect wanted{was.x, was.y, sizeGiven ? requested.width : was.width,
                                sizeGiven ? requested.height : was.height};
        for (const ScreenRect& area : usable) {
            if (!area.Contains(wanted)) continue;
            out.size = {wanted.width, wanted.height};
            out.position = ScreenPoint{wanted.x, wanted.y};
            return out;
        }
        // The place is lost but the size may still do. A 400x800 window remembered at x 3000, with
        // only a 1920x1040 display at the origin, keeps its size and gets no position. Measuring
        // from the display's own corner tests the size alone.
        if (!sizeGiven && first.Contains({first.x, first.y, was.width, was.height})) {
            out.size = {was.width, was.height};
            return out;
        }
    }
    if (!sizeGiven) out.size = FitWindowToUsableArea(requested, {first.width, first.height});
    return out;
}

}  // namespace engine::sdl
