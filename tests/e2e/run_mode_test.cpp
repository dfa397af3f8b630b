// Run mode on a real display: the screen, the slides, the cursor, what ends it, and the
// single-instance guard.
#include <functional>
#include <ostream>
#include <string>

#include "tests/e2e/program_test.h"
#include "tests/e2e/slide_match.h"

namespace lumenfield::e2e {
namespace {

// At 96 DPI a pixel is 15 twips: the picture starts one pixel in from the top and left, and
// the caption's top lies 360 twips (24 pixels) above the bottom of the screen.
const QRect kPicture(1, 1, 1024, 768);
constexpr int kCaptionTop = 768 - 24;
const QRect kCaptionBand(0, kCaptionTop - 4, 1024, 768 - kCaptionTop + 4);
const QRect kLowerHalf(0, 384, 1024, 384);
constexpr double kSameSlide = 12;  // mean difference per channel of a slide and itself

class RunMode : public ProgramTest {
 protected:
  // The caption over slide n in the screenshot: where it lies, in the given colour.
  void ExpectCaption(const QImage& screen, int slide, QRgb colour) {
    QRect text = TextOverSlide(screen, kPicture, slide, colour, kLowerHalf);
    ASSERT_FALSE(text.isEmpty()) << "no caption text over slide " << slide;
    EXPECT_GE(text.top(), kCaptionTop);
    EXPECT_LE(text.top(), kCaptionTop + 6);
    EXPECT_LT(text.bottom(), 768);
    EXPECT_NEAR((text.left() + text.right()) / 2.0, 511.5, 3) << "caption not centred";
    EXPECT_GT(text.width(), 100);
  }
};

TEST_F(RunMode, CoversTheScreenWithTheSecondSlideItsCaptionAndABlackStrip) {
  EXPECT_FALSE(x().CursorIsBlank()) << "the display's own cursor should show before the start";
  ProgramRun& run = Start({"/s"});
  auto window = WaitForSlideshow(run);
  ASSERT_TRUE(window) << run.Stderr();
  QImage screen = x().GrabScreen();
  SaveShot(screen, "slide2");

  // Two ticks at the start: slide 2 is the first to stay, with its black caption.
  double distance = 0;
  EXPECT_EQ(BestSlide(screen, kPicture, kCaptionBand, &distance), 2);
  EXPECT_LT(distance, kSameSlide);
  ExpectCaption(screen, 2, qRgb(0, 0, 0));

  // The 15-twip strip of back colour along the top and the left.
  for (int x = 0; x < 1024; ++x) ASSERT_EQ(screen.pixel(x, 0), qRgb(0, 0, 0)) << "x " << x;
  for (int y = 0; y < 768; ++y) ASSERT_EQ(screen.pixel(0, y), qRgb(0, 0, 0)) << "y " << y;

  EXPECT_TRUE(x().CursorIsBlank());
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(run.Stderr(), "");
}

TEST_F(RunMode, ShowsTheNextSlidesInTurnWithAWhiteCaptionOnSlideFive) {
  StoreCycleTime("1");  // loaded without bounds: a slide a second
  ProgramRun& run = Start({"/s"});
  ASSERT_TRUE(WaitForSlideshow(run)) << run.Stderr();
  QImage screen;
  int seen = 2;
  ASSERT_TRUE(WaitUntil(
      [&] {
        screen = x().GrabScreen();
        int now = BestSlide(screen, kPicture, kCaptionBand, nullptr);
        if (now != seen && now != seen + 1) ADD_FAILURE() << "slide " << now << " after " << seen;
        seen = now;
        return now == 5;
      },
      8000));
  SaveShot(screen, "slide5");
  ExpectCaption(screen, 5, qRgb(255, 255, 255));
}

struct Ending {
  const char* name;
  std::function<void(XSession&)> act;
};
void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

class RunModeEnds : public RunMode, public ::testing::WithParamInterface<Ending> {};

TEST_P(RunModeEnds, AndTheProcessExits) {
  ProgramRun& run = Start({"/s"});
  ASSERT_TRUE(WaitForSlideshow(run)) << run.Stderr();
  GetParam().act(x());
  EXPECT_EQ(run.WaitExit(kEndMs), 0);
  EXPECT_EQ(run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Input, RunModeEnds,
    ::testing::Values(Ending{"KeyWithACharacter", [](XSession& x) { x.Key("a"); }},
                      Ending{"KeyWithoutACharacter", [](XSession& x) { x.Key("Shift_L"); }},
                      Ending{"Click", [](XSession& x) { x.Click(1); }},
                      Ending{"RightButtonGoingDown", [](XSession& x) { x.Button(3, true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunMode, AFirstMouseMoveOnlyRecordsAndASecondOfOnePixelEnds) {
  ProgramRun& run = Start({"/s"});
  ASSERT_TRUE(WaitForSlideshow(run)) << run.Stderr();
  x().MovePointer(600, 400);
  EXPECT_FALSE(run.WaitExit(700)) << "the first move ended the saver";
  x().MovePointer(601, 400);
  EXPECT_EQ(run.WaitExit(kEndMs), 0);
}

TEST_F(RunMode, ThreeInstancesTheSecondMarkedTheThirdEndsAtOnce) {
  ProgramRun& first = Start({"/s"});
  auto firstWindow = WaitForSlideshow(first);
  ASSERT_TRUE(firstWindow) << first.Stderr();
  EXPECT_NE(firstWindow->name, "TavrineSaver16/S");

  ProgramRun& second = Start({"/s"});
  auto marked = WaitForWindow(second, [](const WindowInfo& w) {
    return w.name == "TavrineSaver16/S" && w.rect == QRect(0, 0, 1024, 768);
  });
  ASSERT_TRUE(marked) << second.Stderr();

  ProgramRun& third = Start({"/s"});
  bool windowSeen = false;
  WaitUntil(
      [&] {
        windowSeen = windowSeen || !x().MappedWindowsOf(third.Pid()).empty();
        return !third.Running();
      },
      kEndMs);
  EXPECT_EQ(third.WaitExit(0), 0);
  EXPECT_FALSE(windowSeen);
  EXPECT_EQ(third.Stderr(), "");
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(second.Running());
  SaveShot(x().GrabScreen(), "second-on-top");
}

}  // namespace
}  // namespace lumenfield::e2e
