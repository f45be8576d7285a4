/*
 * Captures the running thread's stack through execinfo and writes it as text, one line a frame,
 * with C++ names demangled where the symbol text allows.
 */
#include "engine/core/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

std::string Demangle(const char* symbol) {
    // backtrace_symbols gives "binary(mangled+0x12) [0xaddr]".
    std::string s(symbol);
    const auto open = s.find('(');
    const auto plus = s.find('+', open);
    // A frame with no symbol name, as in "prog(+0x12)", has the plus right after the bracket and
    // is returned unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    const std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name) return s;
    return std::string(name.get()) + s.substr(plus);
}

}  // namespace

std::string CurrentStackTrace(int skip) {
    void* frames[64];
    const int n = backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out;
    // Frame 0 is this function itself, so the listing starts at 1, its caller.
    for (int i = 1 + skip; i < n; ++i) {
        out += "  at ";
        out += symbols ? Demangle(symbols.get()[i]) : "?";
        out += '\n';
    }
    return out;
}

}  // namespace engine
