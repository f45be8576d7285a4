#include "persistence/SaveDataJson.h"

#include "framework/FirebaseLog.h"

namespace StandardModules::Utils {

std::optional<RecordJson::Json> SaveDataJson::Parse(const std::string& json,
                                                    RecordJson::Errors& errors) {
    try {
        return RecordJson::Json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        if (!errors.Collecting()) throw;
        errors.Fail(e.what(), "");
        return std::nullopt;
    }
}

void SaveDataJson::ReportErrors(const RecordJson::Errors& errors) {
    if (!errors.Text().empty()) standardmodules::ZoltFirebase::FirebaseLog::Error(errors.Text());
}

}  // namespace StandardModules::Utils
