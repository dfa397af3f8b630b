// The program's slideshow in Preview, in-process: placed into a host window of the test's own
// and drawn there (across processes Wine shows no pixels of an embedded child).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "app/program.h"
#include "tests/windows/win32_world.h"

namespace lumenfield::testing {
namespace {

bool Black(uint32_t rgb) { return rgb == 0; }
bool White(uint32_t rgb) {
  return (rgb >> 16) > 0xC0 && ((rgb >> 8) & 0xFF) > 0xC0 && (rgb & 0xFF) > 0xC0;
}

// A host as large as the screen shows all of the preview window, which the first tick makes
// the screen's size: the first slide a quarter of the screen at the corner, and its caption
// near the bottom, centred. The picture is kept beside the end-to-end screenshots.
TEST(Win32ProgramPreview, AQuarterSlideAndItsCaptionInTheHost) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  Win32World world("/p " + std::to_string(reinterpret_cast<intptr_t>(host)));
  auto program = MakeProgram(world.rt);
  StartProgram(world.rt, *program);
  world.Pump(200);
  Pixels p = Grab(host);
  SaveShot(p, "preview");
  ASSERT_EQ(p.width, w);
  ASSERT_EQ(p.height, h);

  // The picture from one pixel in (15 twips), a quarter of the screen's width and height.
  const int right = 1 + w / 4, bottom = 1 + h / 4;
  int lit = 0;
  for (int y = 1; y < bottom; ++y)
    for (int x = 1; x < right; ++x) lit += !Black(p.At(x, y));
  EXPECT_GT(lit, (right - 1) * (bottom - 1) * 9 / 10);
  EXPECT_TRUE(Black(p.At(0, 0)));
  EXPECT_TRUE(Black(p.At(right, bottom / 2)));
  EXPECT_TRUE(Black(p.At(right / 2, bottom)));

  // Slide 1's caption is white; its line begins 360 twips above the bottom.
  const int captionTop = h - 24;
  int left = w, last = -1, top = h, stray = 0;
  for (int y = bottom; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (Black(p.At(x, y))) continue;
      stray += y < captionTop;
      if (!White(p.At(x, y))) continue;
      left = std::min(left, x), last = std::max(last, x), top = std::min(top, y);
    }
  EXPECT_EQ(stray, 0) << "pixels between the picture and the caption";
  ASSERT_GE(last, 0) << "no caption";
  EXPECT_LE(top - captionTop, 5);
  EXPECT_NEAR(left + last + 1, w, 4) << "centred: from " << left << " to " << last;
  EXPECT_GT(last - left, 100);

  DestroyWindow(host);
  world.Pump();
  EXPECT_TRUE(world.rt.Ended());
}

}  // namespace
}  // namespace lumenfield::testing
