/*
 * Tests the dialog's rules as plain functions, with no window, desktop or timer. The tables
 * concentrate on the edges of each range, where a wrong comparison or rounding would show.
 */
#include "settings_dialog/dialog_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/error.h"

namespace lumenfield {
namespace {

TEST(DialogRules, FrameCaptionJoinsMakerAndTwoNumbers) {
  // The numbers are signed 16-bit and are written as they are, so even both extremes appear in
  // full, minus sign included.
  struct Row {
    int16_t first, second;
    const char* caption;
  } rows[] = {
      {1, 0, "TavrineSavers1.0"},
      {0, 0, "TavrineSavers0.0"},
      {2, 15, "TavrineSavers2.15"},
      {-1, 3, "TavrineSavers-1.3"},
      {32767, -32768, "TavrineSavers32767.-32768"},
  };
  for (const Row& r : rows) EXPECT_EQ(FrameCaption(r.first, r.second), r.caption);
}

TEST(DialogRules, ClampKeepsTwoToNineHundred) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Row {
    int32_t in, out;
  } rows[] = {
      {kMin, 2}, {-5, 2},    {0, 2},     {1, 2},     {2, 2},      {3, 3},
      {45, 45},  {899, 899}, {900, 900}, {901, 900}, {kMax, 900},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(ClampCycleSeconds(r.in), r.out);
  }
}

TEST(DialogRules, ThumbnailNumberCoversOneToTen) {
  // The range is half open: 0.0 is allowed, and the largest double below 1.0 must still give 10,
  // not 11.
  EXPECT_EQ(ThumbnailNumber(0.0), 1);
  EXPECT_EQ(ThumbnailNumber(std::nextafter(1.0, 0.0)), 10);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    // The middle of each tenth, well away from rounding at the borders: k = 3 gives 0.25.
    EXPECT_EQ(ThumbnailNumber((k - 0.5) / 10), k);
  }
}

TEST(DialogRules, ThumbnailNumberRefusesValuesOutsideTheUnitRange) {
  // -1e-300 needs a check before scaling, because cutting it to a whole number gives 0 and would
  // pass as thumbnail 1. NaN makes every ordered comparison false, so a test for "too small or too
  // large" alone would let it through.
  for (double r : {-1e-300, -0.5, 1.0, 7.0, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(r);
    EXPECT_THROW(ThumbnailNumber(r), tk::RuntimeError);
  }
}

TEST(DialogRules, MakerAddressPutsTheHostBetweenSchemeAndPath) {
  EXPECT_EQ(MakerAddress("other.example"), "http://other.example/main/qev000.html");
  EXPECT_EQ(MakerAddress("localhost:8080"), "http://localhost:8080/main/qev000.html");
  EXPECT_FALSE(MakerHost().empty());
  // A slash in the host would shift the path that MakerAddress appends.
  EXPECT_EQ(MakerHost().find('/'), std::string_view::npos);
}

}  // namespace
}  // namespace lumenfield
