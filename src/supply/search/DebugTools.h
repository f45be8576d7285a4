#pragma once
// Text pictures of matrices for debug logs.

#include <string>

#include "supply/search/Matrix.h"

namespace BlockModules::Scripts {

class DebugTools {
public:
    /// One line per row, "X" for 1 and "0" for anything else, each row ended by "\n".
    static std::string GridString(const Matrix& matrix);
};

}  // namespace BlockModules::Scripts
