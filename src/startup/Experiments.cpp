/*
 * Holds the experiment table's helpers, which keep no state of their own: the caller owns the
 * table and passes it in. InitialValues builds it with every bucket at 0, Find hands out a pointer
 * through which a bucket can be changed, and Summary flattens the result into escaped text.
 * ParseMapping works apart from the table and reports bad input through its error text, not by
 * throwing.
 */
#include "startup/Experiments.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "platform/UrlOpener.h"

namespace StandardModule {
namespace {

using Json = nlohmann::json;

// A missing or null member counts as read and leaves `out` untouched, so the element {} gives a
// mapping of three empty strings. Only a member of another type fails.
bool ReadText(const Json& element, const char* name, std::string& out) {
    const auto it = element.find(name);
    if (it == element.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

Experiments::Values Experiments::InitialValues() {
    Values values;
    for (char letter = 'A'; letter <= 'Y'; ++letter) values.emplace_back(std::string(1, letter), 0);
    return values;
}

std::vector<ExperimentMapping> Experiments::ParseMapping(std::string_view text,
                                                         std::string& error) {
    std::vector<ExperimentMapping> out;
    if (text.empty()) return out;
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check catches.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        error = "experimentMapping is not a JSON array";
        return out;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& element = json[i];
        ExperimentMapping mapping;
        const bool read = element.is_object() &&
                          ReadText(element, "experiment", mapping.experiment) &&
                          ReadText(element, "description", mapping.description) &&
                          ReadText(element, "stringname", mapping.stringname);
        // One bad element doesn't stop the rest. Positions count from 0, so a number as the second
        // element is reported as "element 1".
        if (read)
            out.push_back(std::move(mapping));
        else
            error += (error.empty() ? "" : "; ") + std::string("element ") + std::to_string(i) +
                     " is not an object of texts";
    }
    return out;
}

std::string Experiments::Summary(const Values& values) {
    std::string summary;
    for (const auto& [letter, value] : values)
        summary += "_" + letter + "_" + std::to_string(value);
    return platform::UrlOpener::Escape(summary);
}

// The pointer aims into `values`, so adding or removing entries can leave it dangling. The match
// is case-sensitive: "a" doesn't find "A".
int* Experiments::Find(Values& values, std::string_view letter) {
    for (auto& [name, value] : values)
        if (name == letter) return &value;
    return nullptr;
}

std::string Experiments::Upper(std::string_view text) {
    std::string out(text);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace StandardModule
