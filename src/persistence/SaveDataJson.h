#pragma once
// JSON text of records for files and exports: null members are left out,
// default values are kept. Reading can collect every member that fails to
// convert instead of stopping at the first; the collected text goes to the
// error channel and the rest of the record is returned.

#include <string>

#include "persistence/RecordJson.h"

namespace StandardModules::Utils {

class SaveDataJson {
public:
    /// A string is returned unchanged.
    static std::string GetJson(const std::string& text) { return text; }
    template <class T>
    static std::string GetJson(const T& record) {
        return RecordJson::Dump(RecordJson::ToJson(record, RecordJson::Omit::Nulls));
    }

    /// Null values are ignored. With `catchErrors` false the first failure is
    /// thrown (nlohmann::json::parse_error or JsonConversionError). With it true,
    /// every failing member is skipped and noted as "_" + reason + " for: " +
    /// path; the notes are reported through FirebaseLog.Error, and what could be
    /// read is returned (the record's defaults when the text does not parse).
    template <class T>
    static T FromJson(const std::string& json, bool catchErrors) {
        RecordJson::Errors errors(catchErrors);
        T record{};
        if (auto doc = Parse(json, errors)) RecordJson::ReadInto(*doc, record, "", errors);
        ReportErrors(errors);
        return record;
    }

private:
    static std::optional<RecordJson::Json> Parse(const std::string& json,
                                                 RecordJson::Errors& errors);
    static void ReportErrors(const RecordJson::Errors& errors);
};

}  // namespace StandardModules::Utils
