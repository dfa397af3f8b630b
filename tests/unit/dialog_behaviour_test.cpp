/*
 * Runs the settings dialog as a user would, from a /c start to the end of the process, and checks
 * what ends up stored. ConfigureRun puts the entry on the headless desktop, starts the program and
 * drives the open dialog with simulated input. OK converts the field text, falls back to the
 * loaded value when the text is refused, clamps the result to 2 to 900, saves it and closes. The
 * link and thumbnail tests rely on recorded system calls, scripted random values and time that
 * moves only through Advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "settings_dialog/dialog_rules.h"
#include "settings_dialog/setuplum1.h"
#include "tests/support/harness.h"

namespace lumenfield {
namespace {

using testing::Harness;
using testing::StoreCycleTime;
using testing::StoredCycleTime;

// A Configure run with the dialog open; entry is the stored cycle time, or none.
struct ConfigureRun {
  // The entry must be stored before Start, which is what loads it. Without an entry the program
  // falls back to 30.
  explicit ConfigureRun(std::optional<std::string> entry, tk::AppInfo app = {})
      : h(desktop, "/c", app) {
    if (entry) StoreCycleTime(desktop, *entry);
    h.Start();
  }
  // The cast gives access to the dialog's own controls. Tests also use this after OK, to see that
  // the dialog is no longer loaded.
  setuplum1& dialog() { return static_cast<setuplum1&>(h.module().Setuplum1()); }
  void Type(const std::string& text) {
    tk::headless::Drive(dialog()).TextEdited(dialog().CycleTime, text);
  }
  void PressOk() { tk::headless::Drive(dialog()).Press(dialog().cmdOk); }
  void ClickIn(tk::Container& c, float x, float y) {
    tk::headless::Drive(dialog()).ClickIn(c, x, y);
  }

  // Declared before h, which is built on it and must be destroyed first.
  tk::headless::Desktop desktop;
  Harness h;
};

// The strict conversion takes blanks (space or tab) around an optional sign and decimal
// digits, and nothing else; what it refuses leaves the loaded 30.
TEST(DialogOk, StoresTheFieldTextClampedOrKeepsTheLoadedValue) {
  // Conversion comes before clamping, so the 32-bit limit decides which rule applies: 2147483647
  // still converts and is clamped to 900, while 2147483648 is refused and leaves 30.
  struct Row {
    const char* text;
    const char* stored;
  } rows[] = {
      {"45", "45"},         {"1", "2"},
      {"0", "2"},           {"901", "900"},
      {"2", "2"},           {"900", "900"},
      {"-5", "2"},          {"abc", "30"},
      {"", "30"},           {"123456789012", "30"},
      {"12.6", "30"},       {" 30 ", "30"},
      {" 45 ", "45"},       {"\t45\t", "45"},
      {"+45", "45"},        {"2147483647", "900"},
      {"-2147483648", "2"}, {"2147483648", "30"},
      {"4 5", "30"},        {"45s", "30"},
      {"1e2", "30"},        {"&H2D", "30"},
      {"- 5", "30"},
  };
  // A stored 30 and a missing entry must behave alike, since 30 is also the default. With no
  // entry, refused text still makes OK write "30".
  for (std::optional<std::string> entry :
       {std::optional<std::string>("30"), std::optional<std::string>()}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string("entry ") + entry.value_or("(absent)") + ", text \"" + r.text +
                   "\"");
      ConfigureRun run(entry);
      run.Type(r.text);
      run.PressOk();
      EXPECT_EQ(StoredCycleTime(run.desktop), r.stored);
      // The value in memory must match the stored one, so the clamped number goes to both.
      EXPECT_EQ(std::to_string(run.h.module().cycleSeconds), r.stored);
      EXPECT_FALSE(run.dialog().IsLoaded());
      EXPECT_TRUE(run.h.Ended());
      EXPECT_EQ(run.h.ExitCode(), 0);
      EXPECT_EQ(run.h.FatalMessage(), "");
    }
  }
}

TEST(DialogLoad, FieldShowsTheStoredValueUnclampedAndFrameTheVersion) {
  // Loading does not clamp but OK does, even when the typed text is refused: with "0" stored,
  // "abc" keeps the loaded 0, which is then raised to 2. The field shows the converted number, so
  // " 45 " appears as "45".
  struct Row {
    std::optional<std::string> entry;
    const char* field;
    const char* typed;  // nullptr: OK with the field as loaded
    const char* stored;
  } rows[] = {
      {std::nullopt, "30", nullptr, "30"},
      {"1000", "1000", nullptr, "900"},
      {"0", "0", "abc", "2"},
      {"-7", "-7", nullptr, "2"},
      {" 45 ", "45", nullptr, "45"},
      // Too long for the slideshow's timer, but the dialog shows it and OK brings it back.
      {"2147484", "2147484", nullptr, "900"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.entry.value_or("(absent)"));
    ConfigureRun run(r.entry);
    setuplum1& d = run.dialog();
    EXPECT_TRUE(d.IsVisible());
    EXPECT_EQ(d.CycleTime.Text(), r.field);
    EXPECT_EQ(d.introFrame.Caption(), "TavrineSavers1.0");
    if (r.typed) run.Type(r.typed);
    run.PressOk();
    EXPECT_EQ(StoredCycleTime(run.desktop), r.stored);
  }
}

TEST(DialogLoad, FrameShowsTheMajorAndMinorVersion) {
  tk::AppInfo app;
  // The revision is set to 7 to show that it stays out of the caption.
  app.major = 3, app.minor = 12, app.revision = 7;
  ConfigureRun run("30", app);
  EXPECT_EQ(run.dialog().introFrame.Caption(), "TavrineSavers3.12");
}

TEST(DialogClose, ClosingWithoutOkStoresNothing) {
  for (std::optional<std::string> entry :
       {std::optional<std::string>("30"), std::optional<std::string>()}) {
    ConfigureRun run(entry);
    run.Type("45");
    // Five seconds let the thumbnail timer tick a few times, which must not store anything either.
    run.h.Advance(5000);
    tk::headless::Drive(run.dialog()).Close();
    EXPECT_EQ(StoredCycleTime(run.desktop), entry.value_or("(absent)"));
    EXPECT_TRUE(run.h.Ended());
    EXPECT_EQ(run.h.ExitCode(), 0);
  }
}

TEST(DialogOk, FailedSaveStillClosesAndLeavesTheEntry) {
  ConfigureRun run("30");
  // Set once the dialog is open, so that just the save made by OK fails. That error must stay
  // inside the dialog: exit code 0 and no fatal message.
  run.desktop.failSaves = true;
  run.Type("45");
  run.PressOk();
  EXPECT_EQ(StoredCycleTime(run.desktop), "30");
  EXPECT_FALSE(run.dialog().IsLoaded());
  EXPECT_TRUE(run.h.Ended());
  EXPECT_EQ(run.h.ExitCode(), 0);
  EXPECT_EQ(run.h.FatalMessage(), "");
}

TEST(DialogLink, EachClickOpensTheCaptionAndNothingIsStored) {
  ConfigureRun run(std::nullopt);
  setuplum1& d = run.dialog();
  const std::string address = MakerAddress(MakerHost());
  ASSERT_EQ(d.qevurl.Caption(), address);
  // The expected call carries the dialog's own window handle as its first argument, so the text
  // has to be built at run time.
  const std::string call =
      "ShellExecuteA(" + std::to_string(d.hWnd()) + ",\"open\",\"" + address + "\",null,null,5)";
  run.Type("45");
  // The link covers 120 to 5145 across and 750 to 1035 down, so these two clicks land just inside
  // opposite corners.
  run.ClickIn(d.introFrame, 130, 760);
  run.ClickIn(d.introFrame, 5000, 1020);
  EXPECT_EQ(run.h.os().Calls("ShellExecuteA"), (std::vector<std::string>{call, call}));
  // Following the link neither closes the dialog nor loses the text typed so far.
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(d.CycleTime.Text(), "45");
  EXPECT_EQ(StoredCycleTime(run.desktop), "(absent)");
}

TEST(DialogLink, ClicksBesideTheLinkRunNothing) {
  ConfigureRun run("30");
  setuplum1& d = run.dialog();
  run.ClickIn(d.introFrame, 130, 500);       // on inlabel1
  run.ClickIn(d.introFrame, 5200, 760);      // right of the link
  // inlabel1 ends at 405 + 330 = 735 and the link starts at 750, so 740 hits neither.
  run.ClickIn(d.introFrame, 130, 740);       // between the two labels
  tk::headless::Drive(d).Click(100, 1400);   // on Pict1 and the hidden holders
  // inlabel4 is only 15 by 15 with its corner at 1455, 1485, so this point lies within it.
  tk::headless::Drive(d).Click(1460, 1490);  // on the hidden inlabel4
  EXPECT_TRUE(run.h.os().Calls("ShellExecuteA").empty());
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(StoredCycleTime(run.desktop), "30");
}

TEST(DialogThumbnail, HiddenUntilTheFirstTickThenEveryTwoSeconds) {
  ConfigureRun run("30");
  setuplum1& d = run.dialog();
  auto& random = run.h.process.random;
  random.script = {0.45, 0.05, 0.99};  // thumbnails 5, 1, 10
  // Counted from here because the generator may already have been seeded during the start.
  int seeded = random.randomizeCalls;

  // The timer is designed with a 3 ms interval, so at 2 ms nothing has been drawn yet.
  run.h.Advance(2);
  EXPECT_FALSE(d.Pict1.Visible());
  EXPECT_EQ(d.Pict1.Picture(), nullptr);

  run.h.Advance(1);  // 3 ms: the first tick
  EXPECT_TRUE(d.Pict1.Visible());
  EXPECT_EQ(d.Pict1.Picture(), d.introImg(5).Picture());
  EXPECT_EQ(d.inlabel4.Caption(), "5");
  // The first tick itself replaces the 3 ms interval with the lasting one.
  EXPECT_EQ(d.introTimer.Interval(), 2000);
  EXPECT_EQ(random.randomizeCalls, seeded + 1);

  // Now at 2002 ms, one short of the second tick, so thumbnail 5 must still be showing.
  run.h.Advance(1999);
  EXPECT_EQ(d.Pict1.Picture(), d.introImg(5).Picture());
  run.h.Advance(1);  // 2003 ms
  EXPECT_EQ(d.Pict1.Picture(), d.introImg(1).Picture());
  run.h.Advance(2000);  // 4003 ms
  EXPECT_EQ(d.Pict1.Picture(), d.introImg(10).Picture());
  EXPECT_EQ(d.inlabel4.Caption(), "10");
  // Each of the three ticks has seeded the generator once.
  EXPECT_EQ(random.randomizeCalls, seeded + 3);

  // The box keeps its size, and the helpers stay out of sight.
  EXPECT_EQ(d.Pict1.Width(), 1215);
  EXPECT_EQ(d.Pict1.Height(), 945);
  EXPECT_FALSE(d.inlabel4.Visible());
  for (int k = 1; k <= 10; ++k) EXPECT_FALSE(d.introImg(k).Visible());
}

// Comparing raw pointers proves that the box shares the holder's picture object; a copy with equal
// pixels would fail.
TEST(DialogThumbnail, EachRandomValueShowsItsHolderByReference) {
  ConfigureRun run("30");
  setuplum1& d = run.dialog();
  struct Row {
    double r;
    int k;
  } rows[] = {{0.0, 1},
              {0.15, 2},
              {0.25, 3},
              {0.35, 4},
              {0.45, 5},
              {0.55, 6},
              {0.65, 7},
              {0.75, 8},
              {0.85, 9},
              {0.95, 10},
              {std::nextafter(1.0, 0.0), 10}};
  // The values are queued before time moves, because each tick takes the next one.
  for (const Row& r : rows) run.h.process.random.script.push_back(r.r);
  // This runs the first tick, so the loop checks a row before advancing to the next.
  run.h.Advance(3);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.r);
    EXPECT_EQ(d.inlabel4.Caption(), std::to_string(r.k));
    EXPECT_EQ(d.Pict1.Picture().get(), d.introImg(r.k).Picture().get());
    run.h.Advance(2000);
  }
}

}  // namespace
}  // namespace lumenfield
