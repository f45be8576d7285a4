#pragma once
// The caller's stack as text, for error messages that must name where a
// misuse came from.

#include <string>

namespace engine {

/// One frame per line, innermost first, skipping `skip` frames above the caller.
std::string CurrentStackTrace(int skip = 0);

}  // namespace engine
