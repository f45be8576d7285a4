// A remote-configuration document and the experiment table in it come from a
// server: any bytes must give values or a refusal, never a crash; values read
// back unchanged once written; and every mapping read from the table has
// texts that the experiment code can upper-case and look up.

#include <cstdint>
#include <string>
#include <string_view>

#include "services/RemoteConfigDocument.h"
#include "startup/Experiments.h"

using StandardModule::Experiments;
using StandardModules::DeviceInfo::RemoteConfigDocument;

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto values = RemoteConfigDocument::Parse(text, error)) {
        std::string again;
        const auto reread =
            RemoteConfigDocument::Parse(RemoteConfigDocument::Write(*values), again);
        Require(reread && *reread == *values);
        // The experiment table travels as one of the values.
        if (const auto it = values->find("experimentMapping"); it != values->end()) {
            std::string problem;
            for (const auto& mapping : Experiments::ParseMapping(it->second, problem))
                Require(Experiments::Upper(mapping.stringname).size() == mapping.stringname.size());
        }
    } else {
        Require(!error.empty());
    }
    std::string problem;
    Experiments::Values table = Experiments::InitialValues();
    for (const auto& mapping : Experiments::ParseMapping(text, problem)) {
        if (int* slot = Experiments::Find(table, Experiments::Upper(mapping.experiment))) *slot = 1;
    }
    Require(Experiments::Summary(table).size() >= 25 * 4);
    return 0;
}
