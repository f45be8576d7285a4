/*
 * Gives network tests real servers on loopback addresses. Each socket server binds through Bind
 * and then starts Serve, whose single thread polls the sockets and passes every readable one to
 * the server's own OnReadable. Handlers count a request before they answer it, so a client holding
 * its answer can rely on the count. The trickling server moves each client to a thread of its own,
 * which its destructor must wake and join. The chrony server uses none of this and runs the
 * installed daemon as a child process.
 */
#include "services/LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "platform/HttpClient.h"
#include "services/ZoltTime.h"

// POSIX leaves this declaration to the program. It hands the test's own environment on to the
// spawned daemon.
extern char** environ;

namespace servicestest {
namespace {

// Takes the port in host byte order. Port 0 asks the kernel to pick a free one when the address is
// bound.
sockaddr_in Loopback(const std::string& address, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    return a;
}

}  // namespace

StandardModules::DeviceInfo::NetworkSettings LoopbackTimeouts() {
    // No passing test waits for one to run out, so they can be long enough for a loopback
    // server's thread that a starved machine schedules late.
    constexpr int kMs = 20000;
    StandardModules::DeviceInfo::NetworkSettings s;
    s.ntpSocketTimeoutMs = kMs;
    s.ntpConnectTimeoutMs = kMs;
    s.daytimeConnectTimeoutMs = kMs;
    s.daytimeReadTimeoutMs = kMs;
    s.httpTimeoutMs = kMs;
    s.webCheckTimeoutMs = kMs;
    s.noContentTimeoutMs = kMs;
    // Room for three single waits to run out one after another, 60 s in all, before the whole
    // source is given up.
    s.timeSourceDeadlineMs = 3 * kMs;
    // The tests' servers answer with fixed dates from 2023 on.
    s.timeNotBeforeUnix = 1'577'836'800;  // 2020-01-01
    return s;
}

// Gives up quietly after 30 s, so a stuck request delays a test but does not hang it.
void WaitForHttpWorkers() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (platform::HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The worker still has to leave its thread after the request returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// TCP and UDP ports are counted apart, so the type must be the one the port will be used with. The
// socket is closed before the return, and nothing reserves the number from then on.
std::uint16_t FreePort(int type) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a = Loopback("127.0.0.1", 0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

// Binds every address to the same port, or none. With port 0 the kernel picks for the first
// address, say 40001, and the second must then get 40001 too. If that is taken, all sockets are
// closed and another pick is tried, up to 20 times. A fixed port gets one attempt, since a repeat
// would ask for the same number.
bool LoopbackServer::Bind(int type, const std::vector<std::string>& addresses, std::uint16_t port) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::uint16_t chosen = port;
        std::vector<int> fds;
        bool ok = true;
        for (const auto& address : addresses) {
            const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
            int yes = 1;
            // Lets a fixed port be bound again while closed connections from an earlier server
            // still linger on it.
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            sockaddr_in a = Loopback(address, chosen);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
                (type == SOCK_STREAM && ::listen(fd, 16) != 0)) {
                ::close(fd);
                ok = false;
                break;
            }
            socklen_t len = sizeof a;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
            chosen = ntohs(a.sin_port);
            fds.push_back(fd);
        }
        if (ok) {
            // The members are set only once all addresses are bound, so a failed attempt leaves no
            // half-open set behind.
            fds_ = std::move(fds);
            port_ = chosen;
            return true;
        }
        for (int fd : fds) ::close(fd);
        if (port != 0) return false;
    }
    return false;
}

void LoopbackServer::Serve() {
    // The descriptors are copied into the poll list once, at the start, so fds_ must not change
    // while the thread runs.
    thread_ = std::thread([this] {
        std::vector<pollfd> polls;
        for (int fd : fds_) polls.push_back({fd, POLLIN, 0});
        while (!stop_) {
            // The wait of 20 ms bounds how long Stop has to wait for the flag to be seen. A
            // timeout and an interrupted poll both just go round again.
            if (::poll(polls.data(), polls.size(), 20) <= 0) continue;
            for (auto& p : polls) {
                if (p.revents & POLLIN) OnReadable(p.fd);
            }
        }
    });
}

// The sockets are closed after the join, because the thread would otherwise poll descriptors that
// are gone. A second call finds no thread and no sockets and does nothing.
void LoopbackServer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : fds_) ::close(fd);
    fds_.clear();
}

FakeNtpResponder::FakeNtpResponder(std::vector<std::string> addresses, Reply reply,
                                   std::uint16_t port)
    : reply_(std::move(reply)) {
    if (Bind(SOCK_DGRAM, addresses, port)) Serve();
}

void FakeNtpResponder::OnReadable(int fd) {
    std::vector<std::uint8_t> request(512);
    sockaddr_storage from{};
    socklen_t len = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0) return;
    // Cut to the bytes that arrived, so the reply function can judge the request's real length. It
    // runs on the server's thread, not the test's.
    request.resize(static_cast<std::size_t>(n));
    const auto reply = reply_(request);
    ++handled_;  // before answering, so a client that has its answer sees the count
    ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
}

DaytimeServer::DaytimeServer(std::vector<std::string> addresses, std::string answer,
                             std::uint16_t port)
    : answer_(std::move(answer)) {
    if (Bind(SOCK_STREAM, addresses, port)) Serve();
}

// Answers on connection without reading, as the daytime protocol has it. MSG_NOSIGNAL turns a
// client that has hung up into a failed send instead of a signal that would end the test program.
void DaytimeServer::OnReadable(int fd) {
    const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    ++handled_;
    ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    ::close(client);
}

TricklingServer::TricklingServer(std::vector<std::string> addresses, std::string answer,
                                 std::chrono::milliseconds interval)
    : answer_(std::move(answer)), interval_(interval) {
    if (Bind(SOCK_STREAM, addresses)) Serve();
}

TricklingServer::~TricklingServer() {
    // Called here and not left to the base class, because the server thread uses this class's
    // members. Once it is joined, clients_ can no longer grow while it is walked below.
    Stop();  // no new clients
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& client : clients_) client.join();
}

void TricklingServer::OnReadable(int fd) {
    const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    ++handled_;
    clients_.emplace_back([this, client] { Trickle(client); });
}

// Sends the answer one byte per interval, starting over at its end: "abc" goes out as a, b, c, a
// and so on, so the client never sees an end of its own. An empty answer closes the connection at
// once.
void TricklingServer::Trickle(int client) {
    std::unique_lock lock(mutex_);
    for (std::size_t i = 0; !stopping_ && !answer_.empty(); i = (i + 1) % answer_.size()) {
        // The pace is the point of this server, so it waits on the clock; the wait ends at
        // once when the server stops.
        if (wake_.wait_for(lock, interval_, [this] { return stopping_; })) break;
        if (::send(client, &answer_[i], 1, MSG_NOSIGNAL) != 1) break;  // the client hung up
        ++sent_;
    }
    ::close(client);
}

HttpTestServer::HttpTestServer(std::vector<std::string> addresses, Answer answer,
                               std::uint16_t port)
    : answer_(std::move(answer)) {
    if (Bind(SOCK_STREAM, addresses, port)) Serve();
}

std::vector<std::string> HttpTestServer::Requests() const {
    // The server's thread may be adding a request, so the list is copied under the lock.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

void HttpTestServer::OnReadable(int fd) {
    const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // A client that connects and then says nothing holds up the only server thread for one second
    // at most per read.
    timeval tv{1, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string head;
    char buffer[1024];
    // Reads until the blank line that ends the headers. The size is checked before each read, so
    // the head can pass 16384 by less than one buffer.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    {
        // Stored before the answer goes out, so a test whose request has returned finds it in
        // Requests. An incomplete head is kept too.
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
    }
    std::string response = "HTTP/1.1 " + std::to_string(answer_.status) + " Test\r\n";
    for (const auto& h : answer_.headers) response += h + "\r\n";
    response += "Content-Length: 0\r\nConnection: close\r\n\r\n";
    ++handled_;
    ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
    ::close(client);
}

// Ends in one of three states: unavailable_ says why the daemon cannot run here, failure_ says
// that it started but never answered, and with neither set it is ready.
ChronyServer::ChronyServer() {
    const std::filesystem::path binary = "/usr/sbin/chronyd";
    if (!std::filesystem::exists(binary)) {
        unavailable_ = "chronyd is not installed (scripts/bootstrap installs the chrony package)";
        return;
    }
    if (::geteuid() != 0) {
        unavailable_ = "chronyd refuses to start without root; run the tests as root";
        return;
    }
    port_ = FreePort(SOCK_DGRAM);
    const auto conf = dir_.Path() / "chrony.conf";
    // All files lie in the temporary folder, away from any chrony of the system. "local stratum 8"
    // lets the daemon serve its own clock with no source above it, and "cmdport 0" closes its
    // command port.
    std::ofstream(conf) << "port " << port_ << "\nbindaddress 127.0.0.1\ncmdport 0\n"
                        << "local stratum 8\nallow 127.0.0.1\n"
                        << "driftfile " << (dir_.Path() / "drift").string() << "\n"
                        << "pidfile " << (dir_.Path() / "chronyd.pid").string() << "\n";
    const std::string log = (dir_.Path() / "chronyd.log").string();
    // With -n the daemon stays in the foreground, so pid_ is the process to signal and wait for.
    // With -x it leaves the machine's clock alone.
    std::vector<std::string> args = {binary.string(), "-n", "-x", "-u", "root", "-f",
                                     conf.string(),   "-l", log};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        unavailable_ = "chronyd could not be started";
        return;
    }
    // Ready once it answers a request. A loaded machine may take seconds to start it; one
    // that has not answered in 30 s is broken, not slow.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // A request sent before the daemon has opened its port is lost, so each round waits just 20 ms
    // for an answer and then sends again.
    timeval tv{0, 20000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in to = Loopback("127.0.0.1", port_);
    const auto request = StandardModule::Utils::ZoltTime::MakeNtpRequest(1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
        std::uint8_t reply[64];
        // An NTP packet has at least 48 bytes; a timeout returns -1 and fails the same test.
        if (::recv(fd, reply, sizeof reply, 0) >= 48) {
            ::close(fd);
            return;
        }
    }
    ::close(fd);
    failure_ = "chronyd did not answer on 127.0.0.1:" + std::to_string(port_) + " in 30 s (log " +
               log + ")";
}

ChronyServer::~ChronyServer() {
    // Nothing was started. The check matters, because kill with 0 or -1 would signal a whole group
    // of processes and not one child.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Allows 200 waits of 10 ms, about 2 s, for an orderly exit before the daemon is killed.
    // Either way waitpid collects the child, so no zombie remains.
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
}

}  // namespace servicestest
