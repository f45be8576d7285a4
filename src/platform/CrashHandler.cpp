/*
 * Collects crash context in one static State during normal running and writes it out as a
 * line-based text report when the process dies. Install records the loaded modules and registers
 * the handlers; SetKey and AddBreadcrumb fill fixed tables under a mutex. A fatal signal enters
 * through OnSignal and an uncaught exception through OnTerminate, and both reach WriteReport,
 * guarded by the reporting flag so that one report is written per process. WriteReport reads the
 * tables without the lock, so writers order their stores to keep half-filled entries out of sight.
 * CrashReport::Parse reads the format back.
 */
#include "platform/CrashHandler.h"

#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <typeinfo>

#include <cxxabi.h>

namespace platform {
namespace {

constexpr int kMaxModules = 64;
constexpr std::size_t kPathSize = 512;
constexpr std::size_t kKeySize = 64;
constexpr std::size_t kValueSize = 256;
constexpr std::size_t kCrumbSize = 256;
// Room for the 40 hex digits of a 20-byte build id and the terminator; ReadBuildId cuts a longer
// id.
constexpr std::size_t kBuildIdSize = 41;

struct Module {
    char path[kPathSize];
    char buildId[kBuildIdSize];
    std::uintptr_t bias;
    std::uintptr_t low, high;  // run-time address range of its loaded segments
};

// A slot whose key is empty is free, whatever its value still holds.
struct Entry {
    char key[kKeySize];
    char value[kValueSize];
};

/// Everything the handler touches, made before any crash.
struct State {
    char folder[kPathSize];
    Module modules[kMaxModules];
    // Only the modules below this index are filled in.
    int moduleCount = 0;
    Entry keys[CrashHandler::kMaxKeys];
    char crumbs[CrashHandler::kMaxBreadcrumbs][kCrumbSize];
    // Counts every breadcrumb ever added, not a slot; the slot is this number modulo the table
    // size.
    std::atomic<unsigned> crumbNext{0};
    void* frames[CrashHandler::kMaxFrames];
    char line[1024];
    char reason[kValueSize];
    std::terminate_handler previousTerminate = nullptr;
    alignas(16) char altStack[64 * 1024];
};

State state;
std::atomic<bool> installed{false};
// Set by whichever crash path comes first and never cleared, so the abort that ends OnTerminate
// does not write a second report over the first.
std::atomic<bool> reporting{false};
std::mutex tableMutex;  // ordinary code's writers; the handler reads without it

const int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Cuts the text to fit and always terminates it: 300 characters into a 256-byte field keep the
// first 255. The size must be at least 1.
void CopyText(char* to, std::size_t size, std::string_view from) {
    const std::size_t n = std::min(size - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// ---- what runs inside the handler: async-signal-safe only ----

/// Appends to a fixed line buffer.
struct Line {
    char* data;
    std::size_t size, used = 0;
    // Text that does not fit is dropped. The last byte stays free for the line break that Write
    // appends, or for the terminator of a path.
    void Add(const char* text) {
        while (*text && used + 1 < size) data[used++] = *text++;
    }
    void Hex(std::uintptr_t value) {
        char digits[2 + 2 * sizeof value];
        int n = 0;
        // Digits come out lowest first and are copied in reverse below; the do loop makes zero
        // print as 0x0. For 0x1f the buffer holds f, 1.
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value && n < static_cast<int>(sizeof digits));
        Add("0x");
        while (n > 0 && used + 1 < size) data[used++] = digits[--n];
    }
    void Dec(long long value) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        // Negating in unsigned arithmetic also works for the smallest long long, whose positive
        // value does not fit the signed type.
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                        : static_cast<unsigned long long>(value);
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v && n < 24);
        if (negative) Add("-");
        while (n > 0 && used + 1 < size) data[used++] = digits[--n];
    }
    /// A value kept on one line: line breaks and backslashes escaped.
    void Escaped(const char* text) {
        // Asks for two free bytes plus the reserved one, so an escape pair is never split at the
        // end of the buffer. Carriage returns are dropped, and Unescape in CrashReport.cpp
        // reverses the rest.
        for (; *text && used + 2 < size; ++text) {
            if (*text == '\n') {
                data[used++] = '\\';
                data[used++] = 'n';
            } else if (*text == '\\') {
                data[used++] = '\\';
                data[used++] = '\\';
            } else if (*text != '\r') {
                data[used++] = *text;
            }
        }
    }
    void Write(int fd) {
        if (used + 1 < size) data[used++] = '\n';
        std::size_t done = 0;
        // write may take only part of the data, so the loop goes on from where it stopped and
        // gives up on an error. The buffer is then emptied for the next line either way.
        while (done < used) {
            const ssize_t n = ::write(fd, data + done, used - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        used = 0;
    }
};

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
    }
    return "signal";
}

// Ranges are half open, so an address equal to high is outside. The result -1 means no known
// module, and the report parser reads it the same way.
int ModuleOf(std::uintptr_t address) {
    for (int i = 0; i < state.moduleCount; ++i)
        if (address >= state.modules[i].low && address < state.modules[i].high) return i;
    return -1;
}

// Builds each line in a preallocated buffer and writes it at once, so a second fault midway still
// leaves the earlier lines in the file. If the file cannot be opened, no report is made.
void WriteReport(int signal, std::uintptr_t faultAddress, const char* reason) {
    Line line{state.line, sizeof state.line};
    char path[kPathSize + 64];
    Line name{path, sizeof path};
    name.Add(state.folder);
    name.Add("/");
    name.Dec(static_cast<long long>(::time(nullptr)));
    name.Add("-");
    name.Dec(::getpid());
    name.Add(".crash");
    path[name.used] = '\0';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    line.Add("tessivo-crash 1");
    line.Write(fd);
    line.Add("signal ");
    line.Dec(signal);
    line.Add(" ");
    line.Add(SignalName(signal));
    line.Write(fd);
    line.Add("address ");
    line.Hex(faultAddress);
    line.Write(fd);
    if (reason && *reason) {
        line.Add("reason ");
        line.Escaped(reason);
        line.Write(fd);
    }
    // Modules must come before frames, because the parser checks a frame's module index against
    // the modules it has read so far.
    for (int i = 0; i < state.moduleCount; ++i) {
        line.Add("module ");
        line.Dec(i);
        line.Add(" ");
        // The dash keeps the field from being empty, since the parser splits the line at spaces.
        line.Add(state.modules[i].buildId[0] ? state.modules[i].buildId : "-");
        line.Add(" ");
        line.Escaped(state.modules[i].path);
        line.Write(fd);
    }
    const int count = ::backtrace(state.frames, CrashHandler::kMaxFrames);
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(state.frames[i]);
        const int module = ModuleOf(address);
        line.Add("frame ");
        line.Dec(module);
        line.Add(" ");
        // Subtracting the load bias gives an address that is the same in every run: 0x7f0000001234
        // in a module with bias 0x7f0000000000 is written as 0x1234. Without a module the raw
        // address is kept.
        line.Hex(module >= 0 ? address - state.modules[module].bias : address);
        line.Write(fd);
    }
    for (const Entry& entry : state.keys) {
        if (!entry.key[0]) continue;
        line.Add("key ");
        line.Escaped(entry.key);
        line.Add("=");
        line.Escaped(entry.value);
        line.Write(fd);
    }
    // Writes the ring from oldest to newest. After 40 breadcrumbs, i runs from 8 to 39, which
    // reads slots 8 to 31 and then 0 to 7.
    const unsigned next = state.crumbNext.load();
    const unsigned first =
        next > CrashHandler::kMaxBreadcrumbs ? next - CrashHandler::kMaxBreadcrumbs : 0;
    for (unsigned i = first; i < next; ++i) {
        line.Add("breadcrumb ");
        line.Escaped(state.crumbs[i % CrashHandler::kMaxBreadcrumbs]);
        line.Write(fd);
    }
    // The parser marks a report as complete only when it finds this line.
    line.Add("end");
    line.Write(fd);
    ::fsync(fd);
    ::close(fd);
}

// The signal is blocked while its handler runs, so the raise at the end takes effect once the
// handler returns. state.reason is empty unless OnTerminate filled it, and the reason line is then
// left out.
void OnSignal(int signal, siginfo_t* info, void* /*context*/) {
    if (!reporting.exchange(true))
        WriteReport(signal, info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0,
                    state.reason);
    // SA_RESETHAND restored the default action: the signal ends the process as it would have.
    ::raise(signal);
}

// ---- ordinary code ----

void OnTerminate() {
    const char* what = "uncaught exception";
    // Rethrowing is the way to reach the exception's type and message. One not derived from
    // std::exception keeps the general text; what is set to null once a fuller reason has been
    // stored.
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            CopyText(state.reason, sizeof state.reason,
                     std::string("uncaught exception: ") + e.what());
            what = nullptr;
        } catch (...) {
        }
    }
    if (what) CopyText(state.reason, sizeof state.reason, what);
    if (!reporting.exchange(true)) WriteReport(SIGABRT, 0, state.reason);
    std::abort();
}

// Walks the note segments for the GNU build id and stores it as lower-case hex. It leaves buildId
// alone when there is none, so the caller must empty it first.
void ReadBuildId(const dl_phdr_info* info, Module& module) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE) continue;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        const char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof *note;
            // Name and descriptor are each padded to a multiple of 4: a name of 5 bytes takes 8.
            // The GNU name has size 4 because its terminator counts.
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                std::size_t n = 0;
                for (unsigned j = 0; j < note->n_descsz && n + 2 < kBuildIdSize; ++j) {
                    const auto byte = static_cast<unsigned char>(desc[j]);
                    module.buildId[n++] = "0123456789abcdef"[byte >> 4];
                    module.buildId[n++] = "0123456789abcdef"[byte & 15];
                }
                module.buildId[n] = '\0';
                return;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
}

// Callback of dl_iterate_phdr: returning 1 ends the walk when the table is full, 0 goes on to the
// next object.
int AddModule(dl_phdr_info* info, std::size_t, void*) {
    if (state.moduleCount >= kMaxModules) return 1;
    Module& module = state.modules[state.moduleCount];
    std::string path = info->dlpi_name ? info->dlpi_name : "";
    // The main program is listed with an empty name, so its path is read from /proc. readlink adds
    // no terminator, hence the explicit length.
    if (path.empty()) {
        char self[kPathSize] = {};
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) path.assign(self, static_cast<std::size_t>(n));
    }
    // The vdso is mapped by the kernel and has no file to look symbols up in.
    if (path.empty() || path.find("linux-vdso") != std::string::npos) return 0;
    CopyText(module.path, sizeof module.path, path);
    module.bias = info->dlpi_addr;
    // Starting from an inverted range lets min and max widen it. With bias 0x5000 and segments at
    // 0 (size 0x800) and 0x1000 (size 0x200) the range is 0x5000 to 0x6200.
    module.low = ~std::uintptr_t{0};
    module.high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD) continue;
        module.low = std::min<std::uintptr_t>(module.low, info->dlpi_addr + header.p_vaddr);
        module.high = std::max<std::uintptr_t>(module.high,
                                               info->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    module.buildId[0] = '\0';
    ReadBuildId(info, module);
    ++state.moduleCount;
    return 0;
}

}  // namespace

// Fills the folder and module tables before any handler is registered, so a crash right after
// finds them ready. A folder that cannot be created raises no error here. The module table is a
// snapshot of what is loaded at this call.
void CrashHandler::Install(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    CopyText(state.folder, sizeof state.folder, folder.string());
    state.moduleCount = 0;
    dl_iterate_phdr(AddModule, nullptr);
    // The first backtrace loads the unwinder; a crash must not be the first.
    ::backtrace(state.frames, kMaxFrames);
    // A stack overflow leaves no room on the normal stack for a handler. The alternate stack
    // applies to the thread that calls Install.
    stack_t stack{};
    stack.ss_sp = state.altStack;
    stack.ss_size = sizeof state.altStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
    // Only the first call replaces the terminate handler; a repeated one would save OnTerminate as
    // its own predecessor.
    if (!installed.exchange(true)) state.previousTerminate = std::set_terminate(OnTerminate);
}

bool CrashHandler::Installed() {
    return installed.load();
}

void CrashHandler::SetKey(std::string_view key, std::string_view value) {
    if (key.empty()) return;
    std::lock_guard lock(tableMutex);
    // The first free slot is only remembered, because the key may still turn up in a later slot. A
    // new key is dropped when the table is full.
    Entry* free = nullptr;
    for (Entry& entry : state.keys) {
        if (entry.key[0] && key == entry.key) {
            if (value.empty())
                entry.key[0] = '\0';
            else
                CopyText(entry.value, sizeof entry.value, value);
            return;
        }
        if (!entry.key[0] && !free) free = &entry;
    }
    if (!free || value.empty()) return;
    // The value goes in before the key, since the handler skips a slot as long as its key is
    // empty.
    CopyText(free->value, sizeof free->value, value);
    CopyText(free->key, sizeof free->key, key);
}

std::string CrashHandler::Key(std::string_view key) {
    std::lock_guard lock(tableMutex);
    for (const Entry& entry : state.keys)
        if (entry.key[0] && key == entry.key) return entry.value;
    return {};
}

void CrashHandler::AddBreadcrumb(std::string_view line) {
    std::lock_guard lock(tableMutex);
    const unsigned slot = state.crumbNext.load() % kMaxBreadcrumbs;
    // The text is stored before the count is raised, so the handler does not count a new slot
    // before it is filled. With crumbNext at 33 the line goes into slot 1, replacing the oldest.
    CopyText(state.crumbs[slot], kCrumbSize, line);
    state.crumbNext.fetch_add(1);
}

}  // namespace platform
