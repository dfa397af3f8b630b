// The slide cycle's decisions as tables, then the real window's cycle on the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "slideshow/slide_cycle.h"
#include "tests/unit/slideshow_fixture.h"
#include "toolkit/error.h"

namespace lumenfield {
namespace {

using testing::Slideshow;

bool WhiteCaption(int slide) { return slide == 1 || slide == 5 || slide == 6; }

TEST(SlideCycle, SlideTableAndAdvance) {
  for (int16_t slide = 1; slide <= 15; ++slide) {
    SCOPED_TRACE(slide);
    SlideRow row = SlideTableRow(slide);
    EXPECT_EQ(row.holder, slide - 1);
    EXPECT_EQ(row.captionColor, WhiteCaption(slide) ? tk::kWhite : tk::kBlack);
    EXPECT_EQ(CaptionText(slide), "Lumenfield - Ketho, Zazovode");
    EXPECT_EQ(NextSlide(slide), slide == 15 ? 1 : slide + 1);
  }
  EXPECT_EQ(CaptionText(0), "");
  // From the start value and from anything out of range the cycle goes to slide 1.
  for (int16_t from : {0, 16, -1, -32768, 32767}) EXPECT_EQ(NextSlide(from), 1) << from;
}

TEST(SlideCycle, CaptionPlaceAndDisplaySize) {
  struct Row {
    const char* name;
    float w, h, label;
    float left, top;
  } rows[] = {
      {"even W - L", 15360, 11520, 2520, 6420, 11160},
      {"odd W - L keeps its half twip", 15361, 11520, 2520, 6420.5f, 11160},
      {"label wider than the screen", 1000, 300, 2521, -760.5f, -60},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CaptionPlace p = PlaceCaption(r.w, r.h, r.label);
    EXPECT_EQ(p.left, r.left);
    EXPECT_EQ(p.top, r.top);
  }
  PictureSize run = DisplaySize(kRun, 15361, 11523);
  EXPECT_EQ(run.width, 15361);
  EXPECT_EQ(run.height, 11523);
  PictureSize preview = DisplaySize(kPreview, 15361, 11523);
  EXPECT_EQ(preview.width, 3840.25f);
  EXPECT_EQ(preview.height, 2880.75f);
}

TEST(SlideCycle, CycleMillisIsCheckedThousandfold) {
  EXPECT_EQ(CycleMillisFor(2, "here"), 2000);
  EXPECT_EQ(CycleMillisFor(900, "here"), 900000);
  EXPECT_EQ(CycleMillisFor(0, "here"), 0);
  EXPECT_EQ(CycleMillisFor(-5, "here"), -5000);
  EXPECT_EQ(CycleMillisFor(2147483, "here"), 2147483000);
  EXPECT_EQ(CycleMillisFor(-2147483, "here"), -2147483000);
  for (int32_t seconds : {2147484, -2147484, 2147483647}) {
    SCOPED_TRACE(seconds);
    try {
      CycleMillisFor(seconds, "the test's store");
      ADD_FAILURE() << "no error";
    } catch (const tk::RuntimeError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(std::to_string(seconds)), std::string::npos) << m;
      EXPECT_NE(m.find("32-bit"), std::string::npos) << m;
      EXPECT_NE(m.find("the test's store"), std::string::npos) << m;
    }
  }
}

// The two ticks at the start: the first tick's move changes the window's size, and the
// Resize that raises runs a second tick inside it.
TEST(SlideshowCycle, TwoTicksAtStartThenAWholeIntervalPerSlide) {
  Slideshow s = Slideshow::Run("7");
  s.Start();
  codelum1& w = s.window();
  tk::headless::HeadlessPlatform& p = s.platform();
  EXPECT_EQ(w.SlideIndex(), 2);
  EXPECT_EQ(s.Imgx().Picture(), s.image("Img1").Picture());
  EXPECT_EQ(s.titlex().ForeColor(), tk::kBlack);
  EXPECT_EQ(w.Left(), 0);
  EXPECT_EQ(w.Top(), 0);
  EXPECT_EQ(w.Width(), p.screenWidth);
  EXPECT_EQ(w.Height(), p.screenHeight);
  EXPECT_EQ(s.harness->module().cycleMillis, 7000);
  EXPECT_EQ(s.time0().Interval(), 7000);
  s.harness->Advance(6999);
  EXPECT_EQ(w.SlideIndex(), 2);
  s.harness->Advance(1);
  EXPECT_EQ(w.SlideIndex(), 3);
  EXPECT_FALSE(s.harness->Ended());
}

// Every slide of a full cycle, and the wrap from 15 to 1, on the real window: the holder
// whose picture Imgx shares, the caption's text and colour.
TEST(SlideshowCycle, FullCycleSharesEachHoldersPicture) {
  Slideshow s = Slideshow::Run("2");
  s.Start();
  std::vector<int> seen;
  for (int tick = 0; tick < 16; ++tick) {
    int slide = s.window().SlideIndex();
    seen.push_back(slide);
    SCOPED_TRACE(slide);
    const tk::PictureRef& held = s.image("Img" + std::to_string(slide - 1)).Picture();
    ASSERT_TRUE(held);
    EXPECT_EQ(s.Imgx().Picture().get(), held.get());  // the same object, not a copy
    EXPECT_TRUE(s.Imgx().Visible());
    EXPECT_EQ(s.titlex().Caption(), "Lumenfield - Ketho, Zazovode");
    EXPECT_EQ(s.titlex().ForeColor(), WhiteCaption(slide) ? tk::kWhite : tk::kBlack);
    s.harness->Advance(2000);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2}));
}

// Caption and picture layout on a screen whose W - L is odd and whose height is no multiple
// of 4, in Run and in Preview.
TEST(SlideshowCycle, LayoutOnAnOddScreen) {
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "Preview" : "Run");
    Slideshow s = preview ? Slideshow::Preview() : Slideshow::Run();
    s.platform().screenWidth = 1025 * 15;  // 15375
    s.platform().screenHeight = 766 * 15;  // 11490, 2872.5 a quarter
    s.Start();
    float w = 15375, h = 11490;
    float label = s.titlex().Width();
    ASSERT_GT(label, 0);
    ASSERT_EQ(std::fmod(w - label, 2.0f), 1.0f) << "the case needs an odd W - L";
    EXPECT_EQ(s.titlex().Left(), (w - label) / 2);
    EXPECT_EQ(s.titlex().Top(), h - 360);
    EXPECT_EQ(s.window().Width(), w);
    EXPECT_EQ(s.window().Height(), h);
    EXPECT_EQ(s.Imgx().Left(), 15);
    EXPECT_EQ(s.Imgx().Top(), 15);
    EXPECT_EQ(s.Imgx().Width(), preview ? 3843.75f : w);
    EXPECT_EQ(s.Imgx().Height(), preview ? 2872.5f : h);
  }
}

// What time0 holds after the start, by mode and stored cycle time. A negative interval is kept,
// and then every tick ends after its move.
TEST(SlideshowCycle, IntervalByModeAndCycleTime) {
  struct Row {
    const char* stored;
    bool preview;
    int32_t interval;
    int16_t slide;  // after the start
  } rows[] = {
      {"2", false, 2000, 2},
      {"30", false, 30000, 2},
      {"900", false, 900000, 2},
      {"0", false, 0, 2},
      {"-5", false, -5000, 1},  // the nested tick set it; the outer one stops after its move
      {"2147483", false, 2147483000, 2},
      {"30", true, 3000, 2},
      {"900", true, 3000, 2},
      {"0", true, 3000, 2},
      {"-5", true, 3000, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.stored) + (r.preview ? " Preview" : " Run"));
    Slideshow s = r.preview ? Slideshow::Preview(r.stored) : Slideshow::Run(r.stored);
    s.Start();
    ASSERT_FALSE(s.harness->Ended());
    EXPECT_EQ(s.time0().Interval(), r.interval);
    EXPECT_EQ(s.window().SlideIndex(), r.slide);
    int next = r.slide == 15 ? 1 : r.slide + 1;
    if (r.interval > 0) {
      s.harness->Advance(r.interval - 1);
      EXPECT_EQ(s.window().SlideIndex(), r.slide);
      s.harness->Advance(1);
      EXPECT_EQ(s.window().SlideIndex(), next);
    } else {
      s.harness->Advance(24LL * 3600 * 1000);  // a timer that holds no positive interval
      EXPECT_EQ(s.window().SlideIndex(), r.slide);
    }
  }
}

TEST(SlideshowCycle, NegativeIntervalTickOnlyMoves) {
  Slideshow s = Slideshow::Run("-5");
  s.Start();
  tk::Label& title = s.titlex();
  float left = title.Left();
  // A size change from outside runs a tick (and its move's nested one): both stop after the move.
  tk::headless::Drive(s.window()).Resized(3000, 2000);
  EXPECT_EQ(s.window().Width(), s.platform().screenWidth);
  EXPECT_EQ(s.window().Height(), s.platform().screenHeight);
  EXPECT_EQ(s.window().SlideIndex(), 1);
  EXPECT_EQ(s.time0().Interval(), -5000);
  EXPECT_EQ(title.Left(), left);
  EXPECT_EQ(s.Imgx().Picture(), s.image("Img0").Picture());
}

TEST(SlideshowCycle, OverflowingCycleTimeEndsWithItsMessage) {
  for (const char* stored : {"2147484", "-2147484"}) {
    SCOPED_TRACE(stored);
    Slideshow s = Slideshow::Run(stored);
    s.Start();
    EXPECT_TRUE(s.harness->Ended());
    EXPECT_EQ(s.harness->ExitCode(), 1);
    const std::string& m = s.harness->FatalMessage();
    EXPECT_NE(m.find(stored), std::string::npos) << m;
    EXPECT_NE(m.find("1000 times"), std::string::npos) << m;
    EXPECT_EQ(s.platform().fatalMessages.size(), 1u);
  }
}

}  // namespace
}  // namespace lumenfield
