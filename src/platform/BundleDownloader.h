#pragma once
// Downloads one bundle file over HTTP(S) through libcurl, synchronously on
// the calling thread (the asset manager runs it on a worker). It keeps to
// time-outs (connecting, a stalled transfer, the whole transfer) and a size
// cap, sends If-None-Match when given an ETag, and, given a file to collect
// the bytes in, resumes a download an earlier attempt left there with a
// range request tied to that download's ETag (If-Range), so a changed file
// on the server starts over instead of being spliced. Redirects are not
// followed; only http and https addresses are accepted.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct BundleFetch {
    std::string url;
    std::string userAgent;
    /// Sent as If-None-Match when not empty (a 304 then brings no bytes).
    std::string ifNoneMatch;
    /// Where the bytes collect (and an interrupted download is resumed from); empty keeps
    /// them in memory.
    std::filesystem::path partPath;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 60000;
    /// A transfer slower than this many bytes a second for lowSpeedSeconds is dropped.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 15;
    std::size_t maxBytes = 32u << 20;
};

struct BundleFetchResult {
    bool ok = false;  ///< a complete answer arrived (any status)
    long status = 0;
    std::string error;  ///< why no complete answer arrived
    std::string etag;
    std::string bytes;  ///< the whole file for 200 and 206 (with what was resumed)
    bool resumed = false;
    bool tooLarge = false;
};

class BundleDownloader {
public:
    static BundleFetchResult Fetch(const BundleFetch& fetch);
    /// The file beside a partial download that holds the ETag it belongs to.
    static std::filesystem::path EtagPathOf(const std::filesystem::path& partPath);
    /// Downloads running right now, on any thread (a shutdown waits for 0).
    static int InFlight();
    /// Ends the downloads running now (they fail with "cancelled") and waits up to `wait`
    /// for them to return; later downloads run as usual. For a shutdown, so no worker is
    /// still inside libcurl while the process ends.
    static void CancelRunning(std::chrono::milliseconds wait);
};

}  // namespace platform
