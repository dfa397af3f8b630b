#include "toolkit/x11/system_colors.h"

#include <array>

namespace tk::x11 {

namespace {
// Index n is system colour n, as 0x00BBGGRR.
constexpr std::array<uint32_t, 25> kClassic = {
    0xC8C8C8,  // 0 scroll bar
    0x808000,  // 1 desktop
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC8D0D4,  // 4 menu
    0xFFFFFF,  // 5 window background
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 3D dark shadow
    0xC8D0D4,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
};
}  // namespace

uint32_t FixedColor(Color color) {
  if (!IsSystemColor(color)) return color & 0xFFFFFFu;
  uint32_t n = color & 0xFFu;
  return n < kClassic.size() ? kClassic[n] : kClassic[15];
}

uint32_t DisabledTextColor() { return kClassic[17]; }

}  // namespace tk::x11
