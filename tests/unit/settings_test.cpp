// The stored cycle time: loading, saving and what a bad entry does.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/support/harness.h"
#include "toolkit/error.h"
#include "toolkit/text.h"

namespace lumenfield {
namespace {

using testing::Harness;
using testing::StoreCycleTime;
using testing::StoredCycleTime;
using tk::headless::Desktop;

// Bounds belong to the dialog and to the slideshow's timer, not to loading. 2147484 therefore
// loads, although 1000 times that no longer fits in 32 bits.
TEST(LoadSettings, TakesTheStoredValueWithoutBounds) {
  struct Row {
    std::string stored;  // "" for no entry
    int32_t loaded;
  } rows[] = {{"", 30},          {"45", 45},          {"2", 2},
              {"900", 900},      {"0", 0},            {"-5", -5},
              {"1000", 1000},    {"2147483", 2147483}, {"2147484", 2147484},
              {"-2147483", -2147483}, {"-2147484", -2147484}, {" 12 ", 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    Desktop desktop;
    if (!row.stored.empty()) StoreCycleTime(desktop, row.stored);
    Harness h(desktop, "/c");
    // Called directly, without Start, so neither the dialog nor the slideshow can change the
    // value.
    h.module().LoadSettings();
    EXPECT_EQ(h.module().cycleSeconds, row.loaded);
    h.module().LoadSettings();
    EXPECT_EQ(h.module().cycleSeconds, row.loaded) << "a second load gives the same";
    EXPECT_EQ(StoredCycleTime(desktop), row.stored.empty() ? "(absent)" : row.stored)
        << "loading never writes";
  }
}

TEST(SaveSettings, WritesPlainDecimalTextThatLoadsBackExactly) {
  // The two limits matter most: the minimum has no positive counterpart in 32 bits, so code that
  // negates before writing or reading would fail on it.
  for (int32_t v : {std::numeric_limits<int32_t>::min(), -5, 0, 2, 30, 900,
                    std::numeric_limits<int32_t>::max()}) {
    Desktop desktop;
    Harness h(desktop, "/c");
    h.module().cycleSeconds = v;
    h.module().SaveSettings();
    EXPECT_EQ(StoredCycleTime(desktop), std::to_string(v));
    // Overwritten with a value not in the list, so the last check passes only if loading really
    // reads the entry.
    h.module().cycleSeconds = 12345;
    h.module().LoadSettings();
    EXPECT_EQ(h.module().cycleSeconds, v);
  }
}

TEST(SaveSettings, AFailedWriteThrowsAndKeepsTheEntry) {
  Desktop desktop;
  StoreCycleTime(desktop, "45");
  desktop.failSaves = true;
  Harness h(desktop, "/c");
  h.module().cycleSeconds = 60;
  // SaveSettings reports the failure to its caller; the dialog's OK is what keeps it from ending
  // the program.
  EXPECT_THROW(h.module().SaveSettings(), tk::RuntimeError);
  EXPECT_EQ(StoredCycleTime(desktop), "45");
}

// Loading comes before the mode is chosen, so saverMode is still 0 whatever the arguments.
// "99999999999" is too large for 32 bits, and "12.5" is refused, not rounded.
TEST(LoadSettings, AnEntryThatIsNoNumberStopsEveryModeBeforeAnyWindow) {
  for (std::string stored : {"abc", "", "99999999999", "12.5"}) {
    for (std::string args : {"/s", "/c", "/p 5000", ""}) {
      SCOPED_TRACE("stored '" + stored + "', args '" + args + "'");
      Desktop desktop;
      // Gives the preview arguments an existing host window, so that "/p 5000" cannot fail for
      // lack of one.
      desktop.foreignWindows[5000] = {"host", {0, 0, 152, 112}};
      StoreCycleTime(desktop, stored);
      Harness h(desktop, args);
      h.Start();
      EXPECT_TRUE(h.Ended());
      EXPECT_EQ(h.ExitCode(), 1);
      const std::string& message = h.FatalMessage();
      // The message must quote the bad text and name the setting, so a user can find the entry.
      EXPECT_NE(message.find("\"" + stored + "\""), std::string::npos) << message;
      EXPECT_NE(message.find("iCycleTime"), std::string::npos) << message;
      EXPECT_EQ(h.module().saverMode, 0);
      // A fresh Desktop supplies the starting handle number; an equal count means no handle was
      // given out.
      EXPECT_EQ(desktop.nextHandle, Desktop().nextHandle) << "no window was made";
      EXPECT_TRUE(h.os().calls.empty());
      // The bad entry is left as it was, not replaced with a default.
      EXPECT_EQ(StoredCycleTime(desktop), stored);
    }
  }
}

TEST(CycleMillis, StaysZeroInConfigure) {
  Desktop desktop;
  StoreCycleTime(desktop, "45");
  Harness h(desktop, "/c");
  h.Start();
  // Long enough for several thumbnail ticks, none of which may set the slideshow's interval.
  // cycleSeconds shows that the 45 was loaded, so the zero is not due to a missing entry.
  h.Advance(10000);
  EXPECT_EQ(h.module().cycleMillis, 0);
  EXPECT_EQ(h.module().cycleSeconds, 45);
}

}  // namespace
}  // namespace lumenfield
