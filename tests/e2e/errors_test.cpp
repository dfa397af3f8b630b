// A command line or a stored value that stops the program: a message on stderr and in a
// box, exit status 1, and no window of the program's own.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/program_test.h"

namespace lumenfield::e2e {
namespace {

struct StopCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> stored;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class Stops : public ProgramTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stops, WithAMessageAndStatusOne) {
  const StopCase& c = GetParam();
  if (c.stored) StoreCycleTime(*c.stored);
  ProgramRun& run = Start(c.args);
  auto box = WaitForWindow(run, [](const WindowInfo&) { return true; });
  ASSERT_TRUE(box) << "no message box; stderr: " << run.Stderr();
  EXPECT_NE(run.Stderr(), "");
  // The box is all there is: neither the slideshow nor the dialog came up.
  auto windows = x().MappedWindowsOf(run.Pid());
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_NE(windows[0].name, "TavrineSaver16");
  EXPECT_NE(windows[0].name, "Preview");
  EXPECT_NE(windows[0].rect, QRect(0, 0, kScreenWidth, kScreenHeight));
  // Mapped is not yet painted: the shot waits for the box's face.
  QPoint middle(box->rect.width() / 2, box->rect.height() / 2);
  WaitUntil([&] { return x().Grab(box->rect).pixel(middle) != qRgb(0, 0, 0); }, kEndMs);
  SaveShot(x().Grab(box->rect), "box");

  x().Focus(box->id);
  x().Key("Return");
  EXPECT_EQ(run.WaitExit(kEndMs), 1);
  if (c.stored) {
    EXPECT_EQ(StoredCycleTime(), c.stored);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Start, Stops,
    ::testing::Values(StopCase{"PreviewWithoutHandle", {"/p"}, std::nullopt},
                      StopCase{"PreviewHandleNotANumber", {"/p", "12x"}, std::nullopt},
                      StopCase{"PreviewHandleTooLarge", {"/p", "99999999999"}, std::nullopt},
                      StopCase{"StoredValueNotANumberRun", {"/s"}, "abc"},
                      StopCase{"StoredValueNotANumberConfigure", {"/c"}, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumenfield::e2e
