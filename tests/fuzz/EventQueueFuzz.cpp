// The analytics queue reads a file that a crash, a full disk or anything else
// on the machine may have damaged: any bytes must open as a queue (the file's
// own events, or a fresh queue after moving it aside) that then takes, sends
// and acknowledges events without crashing.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "platform/CollectorSender.h"
#include "platform/EventQueue.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path path = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "queuefuzz-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        static const std::string keep = folder;
        std::atexit([] { std::filesystem::remove_all(keep); });
        engine::Log::SetLevel(engine::LogLevel::Off);
        return std::filesystem::path(folder);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder() / "queue.sqlite";
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::EventQueue queue(file, 50);
    if (!queue.IsOpen()) std::abort();
    for (const char* sink : {"analytics", "monitoring"}) {
        const platform::EventBatch batch = queue.NextBatch(sink, 20);
        if (!batch.events.empty()) {
            const std::string body = platform::CollectorSender::EnvelopeBody(batch, "fuzz");
            if (body.empty()) std::abort();
        }
        queue.Acknowledge(batch.id);
    }
    if (queue.Push("analytics", "{\"name\":\"x\"}") == 0) std::abort();
    return 0;
}
