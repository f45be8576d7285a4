/*
 * Converts a saved game to JSON text and back. ToJson builds an ordered_json, which keeps keys in
 * the order they are assigned, so the order of the statements is the order in the text. FromJson
 * fills a default ProgressData field by field; an exception from the parser or from a conversion
 * ends in its single catch, so the caller gets a complete result or none.
 */
#include "core/ProgressData.h"

#include <nlohmann/json.hpp>

namespace {

using ordered = nlohmann::ordered_json;

// A missing or null key leaves `out` untouched, so the member's default stands. A value of the
// wrong kind, such as a string for `score`, makes get throw, which fails the whole load; a
// fractional number read into an int is cut, 90.5 giving 90.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) out = it->get<T>();
}

}  // namespace

std::string ProgressData::ToJson() const {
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
    return j.dump();
}

std::optional<ProgressData> ProgressData::FromJson(std::string_view text, std::string* error) {
    try {
        const auto j = nlohmann::json::parse(text);
        // Text such as "[]" is valid JSON but no saved game. The throw lands in the catch below,
        // so it is reported the same way as a parse error.
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        ProgressData d;
        Read(j, "gridData", d.gridData);
        // Unlike the fields read through Read, a value here that is not an array is passed over
        // and leaves the list empty.
        if (auto it = j.find("currentShapesInfo"); it != j.end() && it->is_array()) {
            for (const auto& s : *it) {
                // An element that is not an object finds no keys and is added with its defaults,
                // so the entries after it keep their positions.
                ShapeInfo info;
                Read(s, "isAdvanceShape", info.isAdvanceShape);
                Read(s, "shapeName", info.shapeName);
                Read(s, "shapeRotation", info.shapeRotation);
                d.currentShapesInfo.push_back(info);
            }
        }
        if (auto it = j.find("allBombInfo"); it != j.end() && it->is_array()) {
            for (const auto& b : *it) {
                BombInfo info;
                Read(b, "rowId", info.rowId);
                Read(b, "columnId", info.columnId);
                Read(b, "remainCounter", info.remainCounter);
                d.allBombInfo.push_back(info);
            }
        }
        Read(j, "score", d.score);
        Read(j, "blocks", d.blocks);
        Read(j, "totalLinesCompleted", d.totalLinesCompleted);
        Read(j, "rescueDone", d.rescueDone);
        Read(j, "remainingTimer", d.remainingTimer);
        Read(j, "totalShapesPlaced", d.totalShapesPlaced);
        return d;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
