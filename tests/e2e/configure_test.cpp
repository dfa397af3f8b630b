// Configure mode on a real display: the dialog, what OK stores, closing, and the link.
#include <optional>
#include <ostream>
#include <string>

#include "tests/e2e/program_test.h"

namespace lumenfield::e2e {
namespace {

// Places in the dialog's client area, in pixels at 15 twips a pixel.
const QPoint kOkButton((4770 + 495 / 2) / 15, (1515 + 390 / 2) / 15);
const QPoint kLink((15 + 120) / 15 + 40, 750 / 15 + 9);  // on the first characters

class Configure : public ProgramTest {
 protected:
  std::optional<WindowInfo> WaitForDialog(ProgramRun& run) {
    auto dialog =
        WaitForWindow(run, [](const WindowInfo& w) { return w.name == "TavrineSaver16"; });
    // What a window manager does for a window that comes up: it gets the keyboard.
    if (dialog) x().Focus(dialog->id);
    return dialog;
  }
  void ClickAt(const WindowInfo& window, QPoint at) {
    x().MovePointer(window.rect.x() + at.x(), window.rect.y() + at.y());
    x().Click(1);
  }
};

struct OkCase {
  const char* name;
  std::optional<std::string> stored;
  std::optional<std::string> typed;  // null: the field as the dialog shows it
  std::string expected;
};
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class ConfigureOk : public Configure, public ::testing::WithParamInterface<OkCase> {};

TEST_P(ConfigureOk, StoresTheFieldClamped) {
  const OkCase& c = GetParam();
  if (c.stored) StoreCycleTime(*c.stored);
  ProgramRun& run = Start({"/c"});
  auto dialog = WaitForDialog(run);
  ASSERT_TRUE(dialog) << run.Stderr();
  if (c.typed) {
    x().KeyChord("Control_L", "a");
    x().Type(*c.typed);
  }
  // Let the thumbnail come, for the screenshot.
  WaitUntil([] { return false; }, 300);
  SaveShot(x().Grab(dialog->rect), "before-ok");
  ClickAt(*dialog, kOkButton);
  EXPECT_EQ(run.WaitExit(kEndMs), 0);
  EXPECT_EQ(StoredCycleTime(), c.expected);
  EXPECT_EQ(run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Field, ConfigureOk,
                         ::testing::Values(
                             // The field shows the stored value: unchanged, it comes back clamped.
                             OkCase{"StoredValueShownAndClamped", "1000", std::nullopt, "900"},
                             OkCase{"TypedValueStored", std::nullopt, "45", "45"},
                             OkCase{"BelowTheRange", "45", "1", "2"},
                             OkCase{"AboveTheRange", std::nullopt, "901", "900"},
                             OkCase{"NoNumberKeepsTheStoredValue", "45", "abc", "45"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Configure, ClosingTheWindowStoresNothing) {
  StoreCycleTime("45");
  ProgramRun& run = Start({"/c"});
  auto dialog = WaitForDialog(run);
  ASSERT_TRUE(dialog) << run.Stderr();
  x().KeyChord("Control_L", "a");
  x().Type("77");
  x().RequestClose(dialog->id);
  EXPECT_EQ(run.WaitExit(kEndMs), 0);
  EXPECT_EQ(StoredCycleTime(), "45");
}

TEST_F(Configure, TheLinkOpensTheMakersPageAndTheDialogStays) {
  ProgramRun& run = Start({"/c"});
  auto dialog = WaitForDialog(run);
  ASSERT_TRUE(dialog) << run.Stderr();
  ClickAt(*dialog, kLink);
  std::string expected = "http://" LUMENFIELD_MAKER_HOST "/main/qev000.html\n";
  EXPECT_TRUE(WaitUntil([&] { return OpenedUrls() == expected; }, kEndMs))
      << "opened: " << OpenedUrls();
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(StoredCycleTime(), std::nullopt);
  x().RequestClose(dialog->id);
  EXPECT_EQ(run.WaitExit(kEndMs), 0);
}

// One shell call for each click and for each double click, however fast the clicks come.
TEST_F(Configure, TheLinkOpensThePageOncePerClickOrDoubleClick) {
  ProgramRun& run = Start({"/c"});
  auto dialog = WaitForDialog(run);
  ASSERT_TRUE(dialog) << run.Stderr();
  std::string page = "http://" LUMENFIELD_MAKER_HOST "/main/qev000.html\n";
  x().MovePointer(dialog->rect.x() + kLink.x(), dialog->rect.y() + kLink.y());
  x().Click(1);
  x().Click(1);  // a double click
  ASSERT_TRUE(WaitUntil([&] { return OpenedUrls() == page; }, kEndMs)) << OpenedUrls();
  WaitUntil([] { return false; }, 1000);  // a second call would have come by now
  EXPECT_EQ(OpenedUrls(), page);

  WaitUntil([] { return false; }, 600);  // past the double-click interval: a new click
  x().Click(1);
  EXPECT_TRUE(WaitUntil([&] { return OpenedUrls() == page + page; }, kEndMs)) << OpenedUrls();
  EXPECT_TRUE(run.Running());
  x().RequestClose(dialog->id);
  EXPECT_EQ(run.WaitExit(kEndMs), 0);
}

}  // namespace
}  // namespace lumenfield::e2e
