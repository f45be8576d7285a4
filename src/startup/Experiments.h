#pragma once
// The experiment table of the remote configuration: experiments named by a
// letter "A" to "Y", each with an integer value (its bucket), and the mapping
// from the names code asks by to those letters, read from the JSON array in
// "experimentMapping". The summary of all values ("_A_0_B_1_C_0..._Y_0")
// travels with every analytics record.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StandardModule {

struct ExperimentMapping {
    std::string experiment;
    std::string description;
    std::string stringname;
};

class Experiments {
public:
    /// Letter -> value, "A" to "Y" in that order.
    using Values = std::vector<std::pair<std::string, int>>;

    static Values InitialValues();
    /// The elements of a JSON array of mappings; empty when the text is empty or not an
    /// array (`error` says why). An element that is not an object, or whose members are
    /// not texts, is skipped with its reason appended to `error`.
    static std::vector<ExperimentMapping> ParseMapping(std::string_view text, std::string& error);
    /// "_A_0_B_1..." for every entry in order, escaped for a URI.
    static std::string Summary(const Values& values);
    /// The value of a letter; null when the table has no such letter.
    static int* Find(Values& values, std::string_view letter);
    static std::string Upper(std::string_view text);
};

}  // namespace StandardModule
