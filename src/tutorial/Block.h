#pragma once
// A cell of the lesson's board is the game's own cell: the same flags, images, hit area,
// filling and clearing. The lesson only dims, opens and pre-fills cells.

#include "core/Block.h"

namespace Orvane::Tutorial {
using Block = ::Block;
}  // namespace Orvane::Tutorial
