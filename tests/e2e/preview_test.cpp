// Preview mode on a real display: embedded in a host window the test makes, and gone with it.
#include <chrono>
#include <string>

#include "tests/e2e/program_test.h"
#include "tests/e2e/slide_match.h"

namespace lumenfield::e2e {
namespace {

const QRect kHost(100, 80, 400, 300);
// Inside the host: the picture one pixel in, at a quarter of the screen's size.
const QRect kPicture(1, 1, 256, 192);
constexpr double kSameSlide = 12;

class Preview : public ProgramTest {
 protected:
  // The mapped child of the host captioned "Preview".
  std::optional<WindowInfo> EmbeddedWindow(XWindowId host) {
    for (XWindowId child : x().Children(host))
      if (auto info = x().Info(child); info && info->mapped && info->name == "Preview") return info;
    return std::nullopt;
  }
  int SlideInHost() {
    QImage host = x().Grab(kHost);
    double distance = 0;
    int slide = BestSlide(host, kPicture, QRect(), &distance);
    return distance < kSameSlide ? slide : 0;
  }
};

TEST_F(Preview, FillsTheHostChangesSlidesAndEndsWithTheHost) {
  XWindowId host = x().CreateWindow(kHost, "preview host", 0x808080);
  ProgramRun& run = Start({"/p", std::to_string(host)});

  std::optional<WindowInfo> embedded;
  ASSERT_TRUE(WaitUntil([&] { return (embedded = EmbeddedWindow(host)).has_value(); }, kStartMs))
      << run.Stderr();
  // The tick has moved it to the host's corner with the screen's size: the host's whole
  // client area is covered.
  ASSERT_TRUE(WaitUntil([&] { return SlideInHost() == 2; }, kStartMs));
  embedded = EmbeddedWindow(host);
  ASSERT_TRUE(embedded);
  EXPECT_EQ(embedded->parent, host);
  EXPECT_EQ(embedded->transientFor, host);
  EXPECT_TRUE(embedded->overrideRedirect) << "a child window is never the window manager's";
  EXPECT_EQ(embedded->rect.topLeft(), kHost.topLeft());
  EXPECT_GE(embedded->rect.width(), kHost.width());
  EXPECT_GE(embedded->rect.height(), kHost.height());
  QImage first = x().Grab(kHost);
  SaveShot(first, "slide2");
  EXPECT_EQ(first.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(first.pixel(kHost.width() - 1, kHost.height() - 1), qRgb(0, 0, 0));
  EXPECT_TRUE(x().MappedWindowsOf(run.Pid()).empty()) << "a top-level window besides the preview";

  // A slide every 3 seconds.
  ASSERT_TRUE(WaitUntil([&] { return SlideInHost() == 3; }, 4500));
  SaveShot(x().Grab(kHost), "slide3");

  auto destroyed = std::chrono::steady_clock::now();
  x().DestroyWindow(host);
  EXPECT_EQ(run.WaitExit(kEndMs), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - destroyed, std::chrono::seconds(1));
  EXPECT_EQ(run.Stderr(), "");
}

TEST_F(Preview, AHandleThatNamesNoWindowEndsQuietly) {
  // 0, and one far above every client's resource ids on a display with a few clients: a
  // preview with no host to live in would never end, so it ends at once.
  for (const char* handle : {"1073741000", "0"}) {
    ProgramRun& run = Start({"/p", handle});
    EXPECT_EQ(run.WaitExit(kStartMs), 0) << handle;
    EXPECT_EQ(run.Stderr(), "") << handle;
  }
}

}  // namespace
}  // namespace lumenfield::e2e
