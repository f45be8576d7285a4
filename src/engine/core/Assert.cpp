/*
 * Passes a failed assertion to the installed handler first; if there is none, or it returns, the
 * failure is logged and the program aborts. Only a handler that throws or ends the program itself
 * avoids the abort.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {
AssertHandler& Handler() {
    static AssertHandler handler;
    return handler;
}
}  // namespace

void SetAssertHandler(AssertHandler handler) {
    Handler() = std::move(handler);
}

void AssertFailed(std::string_view expr, std::string_view file, int line) {
    if (Handler()) Handler()(expr, file, line);
    Log::Errorf("Assertion failed: {} ({}:{})", expr, file, line);
    std::abort();
}

}  // namespace engine
