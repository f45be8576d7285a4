/*
 * Fetches one URL with a blocking curl transfer, into memory or into a part file that a later call
 * can continue. Fetch prepares the request and an Exchange, on which the callbacks work during
 * curl_easy_perform: OnHeader keeps the ETag, the first OnBody call lets BeginBody choose the
 * destination, and later calls append. The part file and the ETag file beside it belong together,
 * as a resume needs both. inFlight and cancelling are shared by all downloads in the process,
 * which lets CancelRunning end them from another thread.
 */
#include "platform/BundleDownloader.h"

#include <curl/curl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "platform/CurlGlobal.h"
#include "platform/NetworkAccess.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

std::atomic<int> inFlight{0};
/// Raised while a shutdown ends the running downloads.
std::atomic<bool> cancelling{false};

// A non-zero return makes curl abort the transfer, which Fetch then reports like any other failed
// one.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return cancelling.load() ? 1 : 0;
}

struct InFlightMark {
    InFlightMark() { ++inFlight; }
    ~InFlightMark() { --inFlight; }
};

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// name must be given in lower case, as only the line's characters are lowered. "ETag: x" matches
// "etag"; "ETagged: x" does not, since a colon has to follow the name directly.
bool IsHeader(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
    return true;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Exchange {
    CURL* curl = nullptr;
    const BundleFetch* fetch = nullptr;
    BundleFetchResult* result = nullptr;
    std::uintmax_t resumeFrom = 0;
    bool started = false;
    bool toFile = false;
    std::FILE* file = nullptr;
    std::size_t received = 0;
    std::string etag;
};

/// At the first body bytes: where they go, by the status of the answer.
bool BeginBody(Exchange& ex) {
    ex.started = true;
    long status = 0;
    curl_easy_getinfo(ex.curl, CURLINFO_RESPONSE_CODE, &status);
    const fs::path& part = ex.fetch->partPath;
    // The body of a 404, say, must not overwrite a partial file that can still be resumed.
    if (part.empty() || (status != 200 && status != 206)) return true;  // kept in memory
    std::error_code ec;
    fs::create_directories(part.parent_path(), ec);
    // Never through a link planted in the cache folder.
    auto open = [&](bool truncate, const char* mode) -> std::FILE* {
        const int fd = engine::SafeFile::OpenToAppend(part, truncate);
        if (fd < 0) return nullptr;
        std::FILE* file = ::fdopen(fd, mode);
        if (!file) ::close(fd);
        return file;
    };
    // A 206 continues the file, so its bytes are appended and the stored ETag stays as it is. A
    // 200 despite the Range header carries the file from its first byte, so the part is truncated
    // and its ETag replaced.
    if (status == 206 && ex.resumeFrom > 0) {
        ex.file = open(false, "ab");
        ex.result->resumed = true;
    } else {
        // A whole file: what an earlier attempt collected belongs to another download.
        ex.resumeFrom = 0;
        ex.file = open(true, "wb");
        std::string error;
        // An answer without an ETag stores an empty one, which makes a later Fetch start over
        // instead of resuming.
        if (!engine::SafeFile::TryReplace(BundleDownloader::EtagPathOf(part), ex.etag, {}, &error))
            engine::Log::Warning("[BundleDownloader] " + error);
    }
    // Unbuffered: what arrived is on disk at once, for a later attempt to resume from if
    // this process dies.
    if (ex.file) std::setvbuf(ex.file, nullptr, _IONBF, 0);
    ex.toFile = true;
    return ex.file != nullptr;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& ex = *static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    if (!ex.started && !BeginBody(ex)) return 0;
    // resumeFrom counts the bytes already on disk: with a cap of 100, 60 resumed and 30 received,
    // a block of 10 still fits and one of 11 ends the transfer. Returning fewer bytes than were
    // given is how a write callback makes curl stop.
    if (ex.resumeFrom + ex.received + n > ex.fetch->maxBytes) {
        ex.result->tooLarge = true;
        return 0;
    }
    ex.received += n;
    if (ex.toFile) return std::fwrite(data, 1, n, ex.file) == n ? n : 0;
    ex.result->bytes.append(data, n);
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& ex = *static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    // A status line opens a new set of headers, so an ETag from an interim answer does not carry
    // over to the final one.
    if (line.substr(0, 5) == "HTTP/") ex.etag.clear();
    if (IsHeader(line, "etag")) ex.etag = Trim(line.substr(5));
    return size * count;
}

}  // namespace

fs::path BundleDownloader::EtagPathOf(const fs::path& partPath) {
    return fs::path(partPath.string() + ".etag");
}

int BundleDownloader::InFlight() {
    return inFlight.load();
}

void BundleDownloader::CancelRunning(std::chrono::milliseconds wait) {
    if (inFlight.load() == 0) return;
    // The flag acts on the whole process, so a download that begins during the wait is ended too.
    // If the time runs out first, this returns with downloads still running; InFlight tells
    // whether all have ended.
    cancelling = true;
    const auto end = std::chrono::steady_clock::now() + wait;
    while (inFlight.load() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    cancelling = false;
}

BundleFetchResult BundleDownloader::Fetch(const BundleFetch& fetch) {
    BundleFetchResult result;
    if (!NetworkAccess::Allowed()) {
        result.error = NetworkAccess::kRefusal;
        return result;
    }
    // Declared before the curl handle and so destroyed after it: the count falls only once
    // curl_easy_cleanup has run. A request refused above is not counted.
    const InFlightMark mark;
    CurlGlobal::Ensure();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Exchange ex;
    ex.curl = curl.get();
    ex.fetch = &fetch;
    ex.result = &result;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr,
                                                                        curl_slist_free_all);
    auto add = [&](const std::string& h) {
        // release gives up the old head first, so reset does not free the list that was just
        // extended.
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    };
    if (!fetch.ifNoneMatch.empty()) add("If-None-Match: " + fetch.ifNoneMatch);
    std::error_code ec;
    if (!fetch.partPath.empty() && fs::is_regular_file(fetch.partPath, ec)) {
        const std::string etag = Trim(ReadAll(EtagPathOf(fetch.partPath)));
        const std::uintmax_t have = fs::file_size(fetch.partPath, ec);
        // Only a strong ETag ties the rest of a file to its start.
        if (!ec && have > 0 && !etag.empty() && etag.rfind("W/", 0) != 0) {
            ex.resumeFrom = have;
            add("Range: bytes=" + std::to_string(have) + "-");
            add("If-Range: " + etag);
        }
    }
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, fetch.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, fetch.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, fetch.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, fetch.lowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, fetch.lowSpeedSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(fetch.maxBytes));
    if (!fetch.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, fetch.userAgent.c_str());
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);
    // curl does not call the progress callback unless NOPROGRESS is 0, and cancelling depends on
    // that callback.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);

    const CURLcode rc = curl_easy_perform(c);
    if (ex.file) std::fclose(ex.file);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    result.etag = ex.etag;
    if (result.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.tooLarge = true;
        result.error = "the file is larger than " + std::to_string(fetch.maxBytes) + " bytes";
        // A part file that outgrew the cap is deleted, as resuming it would only hit the cap
        // again. A time-out or a broken connection leaves the part in place for the next attempt.
        if (ex.toFile) {
            fs::remove(fetch.partPath, ec);
            fs::remove(EtagPathOf(fetch.partPath), ec);
        }
        return result;
    }
    if (rc != CURLE_OK) {
        result.error = curl_easy_strerror(rc);
        return result;
    }
    result.ok = true;
    // Read back from disk because a resumed transfer received only the tail of the file.
    if (ex.toFile) result.bytes = ReadAll(fetch.partPath);
    return result;
}

}  // namespace platform
