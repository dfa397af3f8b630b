#pragma once
// The user's system colours on a desktop that has none to give: the classic defaults.

#include <cstdint>

#include "toolkit/control.h"

namespace tk::x11 {

// A fixed colour as it is (0x00BBGGRR); a system colour as the classic scheme has it.
uint32_t FixedColor(Color color);
// Text of a disabled control.
uint32_t DisabledTextColor();

}  // namespace tk::x11
