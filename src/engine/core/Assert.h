#pragma once
// Programmer errors (broken invariants) go through one handler. Asserts stay
// on in every build: a broken invariant in a release build is still a bug to
// report, not to run past.

#include <functional>
#include <string_view>

namespace engine {

using AssertHandler = std::function<void(std::string_view expr, std::string_view file, int line)>;

/// The default handler logs and aborts. Tests may install one that throws.
void SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(std::string_view expr, std::string_view file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond) ((cond) ? (void)0 : ::engine::AssertFailed(#cond, __FILE__, __LINE__))
