#include "platform/CurlGlobal.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <mutex>

namespace platform {
namespace {

void SetUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Requests run on worker threads that may still be in a TLS handshake when the
        // program exits; OpenSSL's exit-time clean-up would free its tables under them.
        // The process ends anyway, so the clean-up is left out.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

const bool setUpAtLoad = (SetUp(), true);

}  // namespace

void CurlGlobal::Ensure() {
    (void)setUpAtLoad;
    SetUp();
}

}  // namespace platform
