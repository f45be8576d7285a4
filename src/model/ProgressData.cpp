/*
 * Reads and writes the saved game as JSON and checks that a record suits a given board. Checking
 * has two stages: FromJson tests types and general limits without knowing the mode, and FitsBoard
 * then tests the row, cell, bomb and tray counts against the actual board. The Read helpers throw
 * Refused at the first bad value, and FromJson turns that, like a parse error, into an empty
 * result with a message. An absent or null key is mostly no error and leaves the field's default.
 * Cells are stored as short text, which ReadCell and WriteCell translate.
 */
#include "model/ProgressData.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

using ordered = nlohmann::ordered_json;

/// A refused record: the message names the key and the value.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Treats an explicit null like a missing key. The pointer leads into j and is valid only as long
// as j is.
const nlohmann::json* Find(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

/// An integer within [lo, hi]: a fraction, a float (1e300) or a value outside is refused
/// before any conversion to int.
void ReadInt(const nlohmann::json& j, const char* key, int& out, int lo, int hi) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    if (!v->is_number_integer())
        throw Refused(fmt::format("\"{}\" is {}, not an integer", key, v->dump()));
    // The library keeps non-negative parsed integers as unsigned 64-bit. Those are compared with
    // hi before the cast to signed, so 18446744073709551615 is refused rather than turning into
    // -1. The cast of hi relies on hi not being negative.
    const bool inRange = v->is_number_unsigned()
                             ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                   static_cast<std::int64_t>(v->get<std::uint64_t>()) >= lo
                             : v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi;
    if (!inRange)
        throw Refused(fmt::format("\"{}\" is {}, outside {}..{}", key, v->dump(), lo, hi));
    // Both branches have shown the value to lie between two ints, so the narrowing loses nothing.
    out = static_cast<int>(v->get<std::int64_t>());
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    if (!v->is_boolean()) throw Refused(fmt::format("\"{}\" is {}, not a boolean", key, v->dump()));
    out = v->get<bool>();
}

void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    if (!v->is_string()) throw Refused(fmt::format("\"{}\" is {}, not a string", key, v->dump()));
    out = v->get<std::string>();
}

/// A quarter turn in degrees; checked as a double so a huge value never meets a float.
void ReadRotation(const nlohmann::json& j, const char* key, float& out) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    // Anything but a number becomes NAN, so the isfinite test refuses it together with the bad
    // numbers. 270 passes; 45 fails on the remainder, and 360 and -90 fail on the range.
    const double d = v->is_number() ? v->get<double>() : NAN;
    if (!std::isfinite(d) || d < 0 || d >= 360 || std::fmod(d, 90.0) != 0)
        throw Refused(fmt::format("\"{}\" is {}, not one of 0, 90, 180, 270", key, v->dump()));
    out = static_cast<float>(d);
}

// A null result means the key is absent, which callers take as an empty list; a value of another
// type throws.
const nlohmann::json* FindArray(const nlohmann::json& j, const char* key) {
    const nlohmann::json* v = Find(j, key);
    if (v && !v->is_array()) throw Refused(fmt::format("\"{}\" is not an array", key));
    return v;
}

// Passes its argument through, so it can wrap an entry at the point of use; the key serves only
// the message.
const nlohmann::json& Element(const nlohmann::json& v, const char* key) {
    if (!v.is_object()) throw Refused(fmt::format("an entry of \"{}\" is not an object", key));
    return v;
}

void ReadShapes(const nlohmann::json& j, ProgressData& d) {
    const nlohmann::json* shapes = FindArray(j, "currentShapesInfo");
    if (!shapes) return;
    // The size is tested before the loop so that an oversized list is refused without copying its
    // entries.
    if (shapes->size() > ProgressData::kMaxTraySlots)
        throw Refused(fmt::format("\"currentShapesInfo\" has {} entries", shapes->size()));
    for (const auto& entry : *shapes) {
        const nlohmann::json& s = Element(entry, "currentShapesInfo");
        ShapeInfo info;
        // The three keys are optional: one that is missing keeps ShapeInfo's default.
        ReadBool(s, "isAdvanceShape", info.isAdvanceShape);
        ReadString(s, "shapeName", info.shapeName);
        ReadRotation(s, "shapeRotation", info.shapeRotation);
        d.currentShapesInfo.push_back(std::move(info));
    }
}

void ReadBombs(const nlohmann::json& j, ProgressData& d) {
    const nlohmann::json* bombs = FindArray(j, "allBombInfo");
    if (!bombs) return;
    const std::size_t maxBombs = ProgressData::kMaxBoardSide * ProgressData::kMaxBoardSide;
    if (bombs->size() > maxBombs)
        throw Refused(fmt::format("\"allBombInfo\" has {} entries", bombs->size()));
    // The limit is that of the largest board, as the mode is not known yet; FitsBoard narrows it
    // to the real side.
    const int lastCell = ProgressData::kMaxBoardSide - 1;
    for (const auto& entry : *bombs) {
        const nlohmann::json& b = Element(entry, "allBombInfo");
        for (const char* key : {"rowId", "columnId", "remainCounter"}) {
            // ReadInt passes over a missing key in silence, so without this test a bomb lacking
            // its rowId would be taken at the default row.
            if (!Find(b, key))
                throw Refused(fmt::format("an entry of \"allBombInfo\" has no \"{}\"", key));
        }
        BombInfo info;
        ReadInt(b, "rowId", info.rowId, 0, lastCell);
        ReadInt(b, "columnId", info.columnId, 0, lastCell);
        // A bomb at 0 has gone off: no running game holds one.
        ReadInt(b, "remainCounter", info.remainCounter, 1, ProgressData::kMaxBombCounter);
        d.allBombInfo.push_back(info);
    }
}

void ReadGrid(const nlohmann::json& j, ProgressData& d) {
    const nlohmann::json* rows = FindArray(j, "gridData");
    if (!rows) return;
    if (rows->size() > ProgressData::kMaxBoardSide)
        throw Refused(fmt::format("\"gridData\" has {} rows", rows->size()));
    for (const auto& row : *rows) {
        if (!row.is_string()) throw Refused("a row of \"gridData\" is not a string");
        // Rows are stored unparsed; FitsBoard is what looks at their cells.
        d.gridData.push_back(row.get<std::string>());
    }
}

// Returns views into text, so the text must outlive them. The result has at least one part: ""
// gives one empty part, and "a," gives "a" and "".
std::vector<std::string_view> SplitView(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the last character, so that the end of the text closes the final
    // part like a separator.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes b's length on trust.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can hold, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Lets FitsBoard report and return in one statement; error may be null.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::optional<ProgressData::CellRecord> ProgressData::ReadCell(std::string_view record) {
    // Anything after a second "-" is ignored: tags never hold one.
    const std::size_t dash = record.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view avail = record.substr(0, dash);
    // front() is valid because SplitView returns at least one part, even for the empty text after
    // a closing dash.
    const std::string_view tag = SplitView(record.substr(dash + 1), '-').front();
    const bool free = EqualsNoCase(avail, "True");
    // The first word says whether the cell is available, so it is the reverse of occupied:
    // "False-GridA" reads as occupied with tag GridA, and "True-GridA" as free. Letter case does
    // not matter; any other word or an empty tag gives no cell.
    if ((!free && !EqualsNoCase(avail, "False")) || tag.empty()) return std::nullopt;
    return CellRecord{!free, std::string(tag)};
}

// The inverse of ReadCell, without checks: an empty tag, or one holding "-" or ",", would not read
// back as written.
std::string ProgressData::WriteCell(bool occupied, const std::string& tag) {
    return (occupied ? "False-" : "True-") + tag;
}

// The views point into the caller's row. An empty row counts as one empty cell, not as none.
std::vector<std::string_view> ProgressData::CellsOf(std::string_view row) {
    return SplitView(row, ',');
}

std::string ProgressData::ToJson() const {
    // Created as an array so that an empty list is written as [] and not as null; the ordered type
    // keeps the keys in the order they are added.
    ordered shapes = ordered::array();
    for (const auto& s : currentShapesInfo) {
        shapes.push_back({{"isAdvanceShape", s.isAdvanceShape},
                          {"shapeName", s.shapeName},
                          {"shapeRotation", s.shapeRotation}});
    }
    ordered bombs = ordered::array();
    for (const auto& b : allBombInfo) {
        bombs.push_back(
            {{"rowId", b.rowId}, {"columnId", b.columnId}, {"remainCounter", b.remainCounter}});
    }
    ordered j;
    j["gridData"] = gridData;
    j["currentShapesInfo"] = std::move(shapes);
    j["allBombInfo"] = std::move(bombs);
    j["score"] = score;
    j["blocks"] = blocks;
    j["totalLinesCompleted"] = totalLinesCompleted;
    j["rescueDone"] = rescueDone;
    j["remainingTimer"] = remainingTimer;
    j["totalShapesPlaced"] = totalShapesPlaced;
    // dump throws when a string is not valid UTF-8, so a shape name or tag with broken bytes ends
    // in an exception here.
    return j.dump();
}

std::optional<ProgressData> ProgressData::FromJson(std::string_view text, std::string* error) {
    // Parse errors and Refused both derive from std::exception, so the one handler below covers
    // malformed text and bad values alike.
    try {
        const auto j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // Filled locally and returned only when every read has passed, so a caller never sees a
        // partly read record. An empty object {} passes and yields the defaults.
        ProgressData d;
        ReadGrid(j, d);
        ReadShapes(j, d);
        ReadBombs(j, d);
        ReadInt(j, "score", d.score, 0, kMaxCounter);
        ReadInt(j, "blocks", d.blocks, 0, kMaxCounter);
        ReadInt(j, "totalLinesCompleted", d.totalLinesCompleted, 0, kMaxCounter);
        ReadBool(j, "rescueDone", d.rescueDone);
        ReadInt(j, "remainingTimer", d.remainingTimer, 0, kMaxTimer);
        ReadInt(j, "totalShapesPlaced", d.totalShapesPlaced, 0, kMaxCounter);
        return d;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

bool ProgressData::FitsBoard(int side, int traySlots, std::string* error) const {
    // An empty grid is accepted for a board of any side and restores as a board without pieces.
    if (!gridData.empty() && static_cast<int>(gridData.size()) != side)
        return Fail(error, fmt::format("\"gridData\" has {} rows for a {}x{} board",
                                       gridData.size(), side, side));
    for (std::size_t r = 0; r < gridData.size(); ++r) {
        const auto records = CellsOf(gridData[r]);
        // Too few and too many cells are both refused: for a side of 9, a row needs exactly 8
        // commas.
        if (static_cast<int>(records.size()) != side)
            return Fail(error, fmt::format("\"gridData\" row {} has {} cells for a {}x{} board", r,
                                           records.size(), side, side));
        for (std::size_t c = 0; c < records.size(); ++c) {
            // ReadBoard skips a cell it cannot read, so this is where such a cell gets reported.
            if (!ReadCell(records[c]))
                return Fail(error,
                            fmt::format("\"gridData\" row {} cell {} is \"{}\"", r, c, records[c]));
        }
    }
    for (const BombInfo& b : allBombInfo) {
        // Only the upper bound is tested; FromJson has already refused negative ids.
        if (b.rowId >= side || b.columnId >= side)
            return Fail(error, fmt::format("\"allBombInfo\" has a bomb at row {}, column {} "
                                           "outside the {}x{} board",
                                           b.rowId, b.columnId, side, side));
    }
    // Fewer shapes than slots is fine; only a surplus is refused.
    if (static_cast<int>(currentShapesInfo.size()) > traySlots)
        return Fail(error, fmt::format("\"currentShapesInfo\" has {} shapes for {} slots",
                                       currentShapesInfo.size(), traySlots));
    return true;
}
