/*
 * Turns the text written by the crash handler back into a structured report and gives its frames
 * names. Parse reads line by line, keeps what it can from a damaged or cut-off file and fails only
 * when the header line is wrong or missing. Symbolise then opens each referenced module with
 * libdwfl and fills in function, file and line where the module on disk still matches. FrameText
 * formats a frame from whatever is known, so it also works on a report that was never symbolised.
 */
#include "platform/CrashReport.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace platform {
namespace {

// Undoes the handler's escaping. Both characters of a pair are consumed together, so an escaped
// backslash followed by the letter n stays a backslash and an n. A single backslash at the very
// end is kept.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

template <class T>
bool Number(std::string_view text, T& value, int base = 10) {
    if (base == 16 && text.starts_with("0x")) text.remove_prefix(2);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

/// Splits "first rest" at the first space.
std::pair<std::string_view, std::string_view> Split(std::string_view text) {
    const auto space = text.find(' ');
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free. A name it
    // cannot read, such as a plain C function, is returned unchanged.
    std::unique_ptr<char, decltype(&std::free)> out(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

std::string HexText(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    // The do loop gives zero one digit, so the result is 0x0 and not a bare prefix; 255 gives
    // 0xff.
    do {
        digits.insert(digits.begin(), kHex[value & 15]);
        value >>= 4;
    } while (value);
    return "0x" + digits;
}

std::string BuildIdOf(Dwfl_Module* module) {
    const unsigned char* bits = nullptr;
    GElf_Addr vaddr = 0;
    // The bytes belong to libdwfl and are not freed here. With no id the count is zero or negative
    // and the text stays empty. Digits are lower case to compare equal to what the handler wrote.
    const int n = dwfl_module_build_id(module, &bits, &vaddr);
    std::string id;
    for (int i = 0; i < n; ++i) {
        id += "0123456789abcdef"[bits[i] >> 4];
        id += "0123456789abcdef"[bits[i] & 15];
    }
    return id;
}

}  // namespace

std::optional<CrashReport> CrashReport::Parse(std::string_view text, std::string& error) {
    CrashReport report;
    std::size_t lineNumber = 0;
    bool header = false;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        // A last line without a line break is still read, since substr accepts npos as a length.
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        if (!header) {
            if (line != "tessivo-crash 1") {
                error = "the first line is not \"tessivo-crash 1\"";
                return std::nullopt;
            }
            header = true;
            continue;
        }
        // A line of unknown kind, or one past the kMaxEntries limit of its list, falls through all
        // the branches and is ignored.
        const auto [kind, rest] = Split(line);
        if (kind == "end") {
            report.complete = true;
            break;
        }
        if (kind == "signal") {
            const auto [number, name] = Split(rest);
            Number(number, report.signal);
            report.signalName = std::string(name);
        } else if (kind == "address") {
            Number(rest, report.address, 16);
        } else if (kind == "reason") {
            report.reason = Unescape(rest);
        } else if (kind == "module" && report.modules.size() < kMaxEntries) {
            const auto [index, more] = Split(rest);
            // Only the first space splits, so a path that contains spaces stays whole.
            const auto [id, path] = Split(more);
            std::size_t at = 0;
            // Frames refer to modules by position, so an index must equal the number read so far.
            // If the line of module 1 is unreadable, module 2 is skipped too, as it would land in
            // place 1.
            if (!Number(index, at) || at != report.modules.size()) continue;
            report.modules.push_back({id == "-" ? std::string() : std::string(id), Unescape(path)});
        } else if (kind == "frame" && report.frames.size() < kMaxEntries) {
            const auto [module, offset] = Split(rest);
            CrashFrame frame;
            if (!Number(module, frame.module) || !Number(offset, frame.offset, 16)) continue;
            // After this check Symbolise and FrameText can index modules with any value that is
            // not negative.
            if (frame.module < -1 || frame.module >= static_cast<int>(report.modules.size()))
                frame.module = -1;
            report.frames.push_back(frame);
        } else if (kind == "key" && report.keys.size() < kMaxEntries) {
            // The first equals sign divides, so a=b=c gives the key a and the value b=c.
            const auto equals = rest.find('=');
            if (equals == std::string_view::npos) continue;
            report.keys.emplace_back(Unescape(rest.substr(0, equals)),
                                     Unescape(rest.substr(equals + 1)));
        } else if (kind == "breadcrumb" && report.breadcrumbs.size() < kMaxEntries) {
            report.breadcrumbs.push_back(Unescape(rest));
        }
    }
    if (!header) {
        error = "the file is empty";
        return std::nullopt;
    }
    return report;
}

void CrashReport::Symbolise() {
    // Static because each session keeps a pointer to the callbacks.
    static const Dwfl_Callbacks callbacks = {
        .find_elf = dwfl_build_id_find_elf,
        .find_debuginfo = dwfl_standard_find_debuginfo,
        .section_address = dwfl_offline_section_address,
        .debuginfo_path = nullptr,
    };
    // One session per module, shared by its frames. A failed opening is stored as a null handle,
    // so it is not tried again for each frame. The handle belongs to its Dwfl, so the two are kept
    // together.
    std::map<int, std::pair<std::unique_ptr<Dwfl, decltype(&dwfl_end)>, Dwfl_Module*>> opened;
    for (CrashFrame& frame : frames) {
        if (frame.module < 0) continue;
        auto found = opened.find(frame.module);
        if (found == opened.end()) {
            const Module& module = modules[static_cast<std::size_t>(frame.module)];
            std::unique_ptr<Dwfl, decltype(&dwfl_end)> dwfl(dwfl_begin(&callbacks), &dwfl_end);
            Dwfl_Module* handle = nullptr;
            std::error_code ec;
            if (dwfl && std::filesystem::is_regular_file(module.path, ec)) {
                handle =
                    dwfl_report_offline(dwfl.get(), module.path.c_str(), module.path.c_str(), -1);
                // Reporting has to be ended before the module can be queried.
                dwfl_report_end(dwfl.get(), nullptr, nullptr);
                // A module rebuilt since the crash would give another function's name.
                if (handle && !module.buildId.empty() && BuildIdOf(handle) != module.buildId)
                    handle = nullptr;
            }
            found = opened.emplace(frame.module, std::make_pair(std::move(dwfl), handle)).first;
        }
        Dwfl_Module* handle = found->second.second;
        if (!handle) continue;
        GElf_Addr bias = 0;
        // frame.offset is an address as in the ELF file, and this bias moves it to where libdwfl
        // placed the module. With bias 0, offset 0x1234 is looked up as 0x1234 for the first frame
        // and 0x1233 for a later one.
        if (!dwfl_module_getelf(handle, &bias)) continue;
        // A return address points after its call; the call is the byte before.
        const GElf_Addr lookup = frame.offset + bias - (&frame == &frames.front() ? 0 : 1);
        if (const char* name = dwfl_module_addrname(handle, lookup))
            frame.function = Demangle(name);
        // Looked up apart from the name, because a module without debug information can still give
        // a function from its symbol table.
        if (Dwfl_Line* line = dwfl_module_getsrc(handle, lookup)) {
            int number = 0;
            if (const char* file =
                    dwfl_lineinfo(line, nullptr, &number, nullptr, nullptr, nullptr)) {
                frame.file = file;
                frame.line = number;
            }
        }
    }
}

// Uses the best form available: function with file and line, function alone, module file name plus
// offset such as game+0x1234, or the bare address when no module is known.
std::string CrashReport::FrameText(const CrashFrame& frame) const {
    if (!frame.function.empty()) {
        std::string text = frame.function;
        if (!frame.file.empty())
            text += " (" + std::filesystem::path(frame.file).filename().string() + ":" +
                    std::to_string(frame.line) + ")";
        return text;
    }
    if (frame.module < 0) return HexText(frame.offset);
    const std::string& path = modules[static_cast<std::size_t>(frame.module)].path;
    return std::filesystem::path(path).filename().string() + "+" + HexText(frame.offset);
}

}  // namespace platform
