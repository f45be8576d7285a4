/*
 * Runs an nginx process for a test and reads back what it was asked. The constructor lays out the
 * folders, writes the configuration, spawns nginx and returns once the port accepts a connection,
 * or else leaves the reason in problem_, so a test looks at Problem() before it uses the server.
 * From then on the two sides share only the folder: Serve writes documents under www, while
 * Requests and Bodies read the log and the body files nginx writes there. Stop, also called by the
 * destructor, ends the process and reaps it.
 */
#include "NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Every path nginx writes to, the temp folders of unused modules included, is placed under `dir`;
// the built-in defaults may lie in system folders an ordinary user cannot write to.
std::string Config(const std::filesystem::path& dir, std::uint16_t port,
                   std::uint16_t upstreamPort) {
    const std::string d = dir.string();
    std::ostringstream c;
    // "daemon off" keeps nginx in the spawned process. Otherwise it would fork and the first
    // process would exit, which the constructor would take for a failed start, and pid_ would no
    // longer name the server.
    c << "daemon off;\nworker_processes 1;\nerror_log " << d << "/logs/error.log;\npid " << d
      << "/nginx.pid;\nevents { worker_connections 64; }\nhttp {\n"
      << "  log_format requests '$request_method $uri $status inm=$http_if_none_match "
         "range=$http_range key=$http_idempotency_key';\n"
      << "  access_log " << d << "/logs/access.log requests;\n"
      << "  client_body_temp_path " << d << "/cbt; proxy_temp_path " << d << "/pt;\n"
      << "  fastcgi_temp_path " << d << "/ft; uwsgi_temp_path " << d << "/ut; scgi_temp_path " << d
      << "/st;\n"
      << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << d << "/www;\n"
      << "    location = /ok { return 204; }\n"
      << "    location = /error { return 500; }\n"
      << "    location /slow/ { limit_rate 64; }\n";
    // POST sinks: each body kept as a file, answered once it is on disk.
    for (const char* sink : NginxServer::kSinks) {
        // nginx reads a request body only when something needs it, so the sink proxies to /ok on
        // this same server instead of returning 204 itself. A stored POST therefore leaves a
        // second line, for /ok, in the access log. Methods other than POST are denied.
        c << "    location = /" << sink << " {\n      limit_except POST { deny all; }\n"
          << "      client_body_in_file_only on;\n      client_body_temp_path " << d << "/bodies/"
          << sink << ";\n      proxy_pass http://127.0.0.1:" << port << "/ok;\n"
          << "    }\n";
    }
    // Port 0 means no upstream, and the location is left out. The address ends at the port, with
    // no path after it, so nginx passes the request path on unchanged, "/upstream/" included.
    if (upstreamPort)
        c << "    location /upstream/ { proxy_pass http://127.0.0.1:" << upstreamPort << "; }\n";
    c << "  }\n}\n";
    return c.str();
}

}  // namespace

// Binding with port 0, as the zeroed address has it, lets the kernel pick a free port; getsockname
// then reads which one it was. The socket is closed before returning so that the caller's server
// can bind the same port.
std::uint16_t FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

NginxServer::NginxServer(std::filesystem::path dir, std::uint16_t upstreamPort, std::uint16_t port)
    : dir_(std::move(dir)) {
    for (const char* sub : {"logs", "www/slow"}) std::filesystem::create_directories(dir_ / sub);
    // Sink names such as "api/trackEvent" have two levels, hence create_directories. The folders
    // exist before nginx starts, and Bodies lists the same ones.
    for (const char* sink : kSinks) std::filesystem::create_directories(dir_ / "bodies" / sink);
    port_ = port != 0 ? port : FreeLoopbackPort();
    // The temporary stream is closed at the end of this statement, so the whole configuration is
    // on disk before nginx is spawned.
    std::ofstream(dir_ / "nginx.conf") << Config(dir_, port_, upstreamPort);
    std::string program = "/usr/sbin/nginx";
    std::string prefix = dir_.string();
    std::string conf = (dir_ / "nginx.conf").string();
    std::string errors = (dir_ / "logs/error.log").string();
    // The pointers refer to the named strings above, which have to live until posix_spawn returns.
    // "-e" sends messages from before the configuration is read to the same error log that is
    // quoted below when nginx ends early.
    std::vector<char*> argv = {
        program.data(), const_cast<char*>("-p"), prefix.data(), const_cast<char*>("-c"),
        conf.data(),    const_cast<char*>("-e"), errors.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        problem_ = "nginx could not be started (is it installed? scripts/bootstrap installs it)";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Accepts(port_)) {
        int status = 0;
        // nginx exits at once when it rejects its configuration or cannot bind the port. waitpid
        // has then reaped it, so pid_ is cleared and Stop will not signal a process id that may
        // belong to another program by then.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            std::ifstream log(dir_ / "logs/error.log");
            std::stringstream text;
            text << log.rdbuf();
            problem_ = "nginx ended at start: " + text.str();
            return;
        }
        // Here nginx still runs, so pid_ is kept and the destructor ends it.
        if (std::chrono::steady_clock::now() > deadline) {
            problem_ = "nginx did not listen on port " + std::to_string(port_) + " within 10 s";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

NginxServer::~NginxServer() {
    Stop();
}

// Asks with SIGTERM and polls up to 500 times at 10 ms, about 5 seconds, before SIGKILL and a
// blocking wait. Either way the process is reaped and pid_ becomes -1, which makes a second call
// do nothing.
void NginxServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

// The path follows the port directly, so it has to begin with a slash.
std::string NginxServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void NginxServer::Serve(const std::string& path, const std::string& body) const {
    // The path is joined as text because the / operator would let an absolute right-hand side
    // replace dir_. "/slow/config.json" becomes www/slow/config.json in the server's folder.
    const std::filesystem::path file = dir_ / ("www" + path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << body;
}

std::vector<std::string> NginxServer::Requests() const {
    std::ifstream log(dir_ / "logs/access.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

// A sink folder that cannot be opened gives an empty list, as the error_code overload does not
// throw.
std::vector<std::string> NginxServer::Bodies(const std::string& sink) const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "bodies" / sink, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // nginx names the body files with a rising, zero-padded number, so sorting by path puts the
    // oldest first; a directory listing has no order of its own.
    std::sort(files.begin(), files.end());
    std::vector<std::string> bodies;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        bodies.push_back(text.str());
    }
    return bodies;
}

}  // namespace e2e
