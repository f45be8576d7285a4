#pragma once
// The one place that includes tweeny: its headers use uint16_t without
// including <cstdint>, so it must come first.
#include <cstdint>

#include <tweeny/easing.h>
