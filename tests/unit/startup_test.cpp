// Start-up: mode selection, the preview handle, the preview embedding, the single-instance
// guard and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/support/harness.h"
#include "toolkit/error.h"

namespace lumenfield {
namespace {

using testing::Harness;
using tk::headless::Desktop;

// One command line and what must come of it. The handle serves twice: it places a host window on
// the desktop before the start, and it is the number the program must have read.
struct ModeRow {
  const char* name;
  std::string args;
  int32_t mode;
  std::optional<int32_t> handle;  // the preview handle read, for Preview rows that start
  bool fails = false;             // Preview rows whose handle does not convert
};

class CommandLine : public ::testing::TestWithParam<ModeRow> {};

TEST_P(CommandLine, SelectsModeAndReadsHandle) {
  const ModeRow& row = GetParam();
  Desktop desktop;
  // The host has to exist before the start, because a preview whose handle names no window ends by
  // itself and the checks for a running process would fail.
  if (row.handle) desktop.foreignWindows[*row.handle] = {"host", {0, 0, 152, 112}};
  Harness h(desktop, row.args);
  h.Start();

  if (row.fails) {
    EXPECT_TRUE(h.Ended());
    EXPECT_EQ(h.ExitCode(), 1);
    EXPECT_NE(h.FatalMessage().find("handle"), std::string::npos) << h.FatalMessage();
    EXPECT_TRUE(h.os().calls.empty()) << "no window call before the handle is read";
    // The desktop's handle counter is compared with that of an untouched desktop; an equal value
    // means that no handle was given out.
    EXPECT_EQ(desktop.nextHandle, Desktop().nextHandle) << "no window was made";
    return;
  }
  EXPECT_FALSE(h.Ended()) << h.FatalMessage();
  EXPECT_EQ(h.module().saverMode, row.mode);
  auto clientRect = h.os().Calls("GetClientRect");
  if (row.mode == kPreview) {
    // GetClientRect carries the handle the program parsed, so its logged text shows which number
    // was read. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(clientRect.size(), 1u);
    EXPECT_EQ(clientRect[0], "GetClientRect(" + std::to_string(*row.handle) + ")");
  } else {
    EXPECT_TRUE(clientRect.empty());
  }
  // Configure loads the setup form and leaves the slideshow unseen; the other two modes do the
  // opposite.
  EXPECT_EQ(h.module().Setuplum1().IsLoaded(), row.mode == kConfigure);
  EXPECT_EQ(h.module().Codelum1().IsVisible(), row.mode != kConfigure);
}

// The rows fit one rule: outer spaces go, case is ignored, and the first two characters choose the
// mode, with Run for whatever is neither "/C" nor "/P". So "/SAVER" is Run, "/C /P 12" is
// Configure, and "\t/c" is Run because a tab is not trimmed. The handle is the run of digits at
// the very end: "/p 12 34" gives 34 and "/p -5" gives 5. "/p 12x" has no digits at its end, and
// eleven nines do not fit 32 bits, so both fail.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(ModeRow{"LowerS", "/s", kRun, {}}, ModeRow{"BlanksAround", " /S ", kRun, {}},
                      ModeRow{"Empty", "", kRun, {}}, ModeRow{"Saver", "/SAVER", kRun, {}},
                      ModeRow{"UnknownSwitch", "/x", kRun, {}},
                      ModeRow{"LowerC", "/c", kConfigure, {}},
                      ModeRow{"CWithHandle", "/c:123", kConfigure, {}},
                      ModeRow{"PBlankHandle", "/p 123", kPreview, 123},
                      ModeRow{"PJoinedHandle", "/P123", kPreview, 123},
                      ModeRow{"Dash", "-c", kRun, {}}, ModeRow{"NoSlash", "c", kRun, {}},
                      ModeRow{"SlashOnly", "/", kRun, {}}, ModeRow{"TabBeforeC", "\t/c", kRun, {}},
                      ModeRow{"BlanksOnly", "    ", kRun, {}},
                      ModeRow{"ConfigureWinsOverLaterP", "/C /P 12", kConfigure, {}},
                      ModeRow{"LastRunOfDigits", "/p 12 34", kPreview, 34},
                      ModeRow{"MinusIsNotPartOfIt", "/p -5", kPreview, 5},
                      ModeRow{"LeadingZeros", "/p 007", kPreview, 7},
                      ModeRow{"TrailingBlank", "/p 123 ", kPreview, 123},
                      ModeRow{"PAlone", "/p", kPreview, {}, true},
                      ModeRow{"PreviewWord", "/PREVIEW", kPreview, {}, true},
                      ModeRow{"TrailingLetter", "/p 12x", kPreview, {}, true},
                      ModeRow{"ElevenNines", "/p 99999999999", kPreview, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Spaces after the digits are passed over and leading zeros are harmless, so this text gives 42.
// The largest 32-bit value is accepted; one more throws instead of wrapping, and so does a text
// without digits.
TEST(ParseTrailingNumber, LeavesTheCallersTextAlone) {
  std::string text = "  /P 0042  ";
  EXPECT_EQ(ParseTrailingNumber(text), 42);
  EXPECT_EQ(text, "  /P 0042  ");
  EXPECT_EQ(ParseTrailingNumber("2147483647"), 2147483647);
  EXPECT_THROW(ParseTrailingNumber("2147483648"), tk::RuntimeError);
  EXPECT_THROW(ParseTrailingNumber(""), tk::RuntimeError);
}

TEST(Preview, EmbedsTheSlideshowWithTheExactCalls) {
  Desktop desktop;
  desktop.foreignWindows[5000] = {"host", {0, 0, 152, 112}};
  Harness h(desktop, "/p 5000");
  h.Start();
  ASSERT_FALSE(h.Ended()) << h.FatalMessage();

  tk::Form& show = h.module().Codelum1();
  std::string self = std::to_string(show.hWnd());
  // The log prints signed decimals, so the style is held as a signed value. With the added bit it
  // becomes 0xC6000000, which is logged as -973078528.
  int32_t style = static_cast<int32_t>(0x86000000u);  // a frameless window's style
  // The list is compared whole, so the order counts as much as the arguments: the host's size is
  // read first, the style is changed before SetParent, and SetWindowPos comes last with the 152 x
  // 112 read at the start.
  std::vector<std::string> expected = {
      "GetClientRect(5000)",
      "GetWindowLongA(" + self + ",-16)",
      "SetWindowLongA(" + self + ",-16," + std::to_string(style | 0x40000000) + ")",
      "SetParent(" + self + ",5000)",
      "SetWindowLongA(" + self + ",-8,5000)",
      "SetWindowPos(" + self + ",0,0,0,152,112,84)",
  };
  EXPECT_EQ(h.os().calls, expected);
  EXPECT_EQ(show.Caption(), "Preview");
  EXPECT_TRUE(show.IsVisible());
  // The fake desktop keeps the parent of each embedded window, which shows that the call took
  // effect and was not just logged.
  EXPECT_EQ(desktop.parents[show.hWnd()], 5000);
}

// Every embedding step is still carried out; then the window, which no host shows, goes as if
// its host had gone, and the process ends quietly instead of running on unseen.
TEST(Preview, AHandleThatNamesNoWindowEmbedsThenEndsQuietly) {
  // No foreign window is registered here, so neither 777 nor 0 names one. Both are still readable
  // numbers, so the run gets past the parsing, unlike "/p" alone.
  for (const char* args : {"/p 777", "/p 0"}) {
    SCOPED_TRACE(args);
    Desktop desktop;
    Harness h(desktop, args);
    h.Start();
    // SetWindowPos is the last of the embedding calls, so finding it shows that the sequence was
    // not cut short.
    EXPECT_EQ(h.os().Calls("SetWindowPos").size(), 1u);
    EXPECT_TRUE(h.Ended());
    // Exit code 0 and an empty message set this apart from a handle that cannot be read, which
    // ends with 1 and a message.
    EXPECT_EQ(h.ExitCode(), 0);
    EXPECT_EQ(h.FatalMessage(), "");
    EXPECT_FALSE(h.module().Codelum1().IsLoaded());
  }
}

TEST(Cursor, HiddenOnceInRunOnlyAfterTheWindowIsShown) {
  struct Row {
    std::string args;
    std::vector<std::string> cursorCalls;
  } rows[] = {{"/s", {"ShowCursor(0)"}}, {"/c", {}}, {"/p 5000", {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    Desktop desktop;
    desktop.foreignWindows[5000] = {"host", {0, 0, 152, 112}};
    Harness h(desktop, row.args);
    h.Start();
    EXPECT_EQ(h.os().Calls("ShowCursor"), row.cursorCalls);
    if (!row.cursorCalls.empty()) {
      EXPECT_TRUE(h.module().Codelum1().IsVisible());
      EXPECT_EQ(desktop.cursorCount, -1);
      // The journal holds window and system calls in the order they happened, so comparing two
      // positions compares two moments. A missing ShowCursor entry would give end() and satisfy
      // the comparison, but the check of the call list above already catches that.
      const auto& j = h.process.journal;
      auto shown = std::find(j.begin(), j.end(), "Show codelum1");
      auto hidden = std::find(j.begin(), j.end(), "ShowCursor(0)");
      EXPECT_LT(shown, hidden) << "the cursor goes once the window is up, not before";
    }
  }
}

// The lone "/p" is in the list although its start fails: the seeding and the reading of the
// settings come before the handle is parsed, so the first two entries are the same for it.
TEST(Main, SeedsTheRandomNumbersFirstThenReadsTheSettings) {
  for (const char* args : {"/s", "/c", "/p 5000", "/p"}) {
    SCOPED_TRACE(args);
    Desktop desktop;
    desktop.foreignWindows[5000] = {"host", {0, 0, 152, 112}};
    Harness h(desktop, args);
    h.Start();
    const auto& j = h.process.journal;
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0], "Randomize");
    EXPECT_EQ(j[1], "GetSetting(iCycleTime)");
  }
}

TEST(SingleInstance, ThreeRunInstancesOneAfterAnother) {
  // The three processes share this desktop, and through it they see each other's windows and
  // cursor count. All three harnesses stay alive to the end of the test, so the earlier ones are
  // still running when a later one starts.
  Desktop desktop;
  Harness first(desktop, "/s");
  first.Start();
  Harness second(desktop, "/s");
  second.Start();
  Harness third(desktop, "/s");
  third.Start();

  // With no earlier instance there is nothing to look for, so the first one makes no search and
  // leaves its caption empty.
  EXPECT_TRUE(first.os().Calls("FindWindowA").empty());
  EXPECT_EQ(first.module().Codelum1().Caption(), "");
  EXPECT_FALSE(first.Ended());

  // The second knows of an earlier instance, searches for the marker caption, finds none and takes
  // that caption itself. This is what the third one then finds.
  EXPECT_EQ(second.os().Calls("FindWindowA"),
            std::vector<std::string>{"FindWindowA(null,\"TavrineSaver16/S\")"});
  EXPECT_EQ(second.module().Codelum1().Caption(), "TavrineSaver16/S");
  EXPECT_TRUE(second.module().Codelum1().IsVisible());
  EXPECT_FALSE(second.Ended());

  EXPECT_TRUE(third.Ended());
  EXPECT_EQ(third.ExitCode(), 0);
  EXPECT_TRUE(third.FatalMessage().empty());
  // The third must leave before it loads a form or touches the cursor; otherwise a window would
  // flash up and the shared count would drop to -3.
  EXPECT_TRUE(third.rt().LoadedForms().empty());
  EXPECT_TRUE(third.os().Calls("ShowCursor").empty());
  EXPECT_EQ(desktop.cursorCount, -2) << "only the two running instances hid the cursor";
}

// The neighbour counts as an earlier instance but does not carry the marker caption, so Run goes
// on and takes the marker. That caption on the new window shows that the search was made and came
// back empty.
TEST(SingleInstance, AConfigureOrPreviewNeighbourDoesNotStopRun) {
  for (std::string neighbourArgs : {"/c", "/p 5000"}) {
    SCOPED_TRACE(neighbourArgs);
    Desktop desktop;
    desktop.foreignWindows[5000] = {"host", {0, 0, 152, 112}};
    Harness neighbour(desktop, neighbourArgs);
    neighbour.Start();
    Harness run(desktop, "/s");
    run.Start();
    EXPECT_FALSE(run.Ended());
    EXPECT_EQ(run.module().Codelum1().Caption(), "TavrineSaver16/S");
    EXPECT_TRUE(run.module().Codelum1().IsVisible());
  }
}

// The quoted part stops at 160 bytes while the note gives the full length: "/p " and 40000
// characters make 40003, so it is the whole command line that is quoted and not just its tail.
TEST(Messages, QuoteAtMostAScreenfulOfTheCommandLineOrTheStoredValue) {
  struct Row {
    const char* name;
    std::string args;
    std::optional<std::string> stored;
    const char* cut;
  } rows[] = {
      {"PreviewWithALongTail", "/p " + std::string(40000, 'x'), std::nullopt,
       "(the first 160 of its 40003 bytes)"},
      {"PreviewWithALongNumber", "/p " + std::string(40000, '9'), std::nullopt,
       "(the first 160 of its 40003 bytes)"},
      {"StoredValueOfAMillionDigits", "/s", std::string(1000000, '7'),
       "(the first 160 of its 1000000 bytes)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Desktop desktop;
    // The stored value has to be there before the start, as the settings are read right at the
    // beginning.
    if (row.stored) testing::StoreCycleTime(desktop, *row.stored);
    Harness h(desktop, row.args);
    h.Start();
    EXPECT_EQ(h.ExitCode(), 1);
    EXPECT_NE(h.FatalMessage().find(row.cut), std::string::npos) << h.FatalMessage();
    // The bound leaves room for the wording around the 160 quoted bytes, yet fails at once if a
    // long value slips through uncut.
    EXPECT_LT(h.FatalMessage().size(), 800u);
  }
}

// With an earlier instance running and a marked window on the screen, Configure and Preview
// still start: the guard is Run's alone.
TEST(SingleInstance, NotAppliedInConfigureOrPreview) {
  for (std::string args : {"/c", "/p 5000"}) {
    SCOPED_TRACE(args);
    Desktop desktop;
    desktop.foreignWindows[5000] = {"host", {0, 0, 152, 112}};
    desktop.foreignWindows[6000] = {"TavrineSaver16/S", {0, 0, 100, 100}};
    // The earlier instance is forced through AppInfo and the marker window is placed by hand. In
    // Run this pair would end the process, so it is the hardest case for the other two modes.
    Harness h(desktop, args, tk::AppInfo{.prevInstance = true});
    h.Start();
    EXPECT_FALSE(h.Ended());
    EXPECT_TRUE(h.os().Calls("FindWindowA").empty());
    EXPECT_NE(h.module().Codelum1().Caption(), "TavrineSaver16/S");
  }
}

// The first argument says whether an earlier instance runs, the second whether a window with the
// marker exists. Without an earlier instance the marker is ignored; with one, a free marker is
// taken and a taken one ends the process.
TEST(SingleInstance, DecisionTable) {
  EXPECT_EQ(DecideInstance(false, false), InstanceOutcome::Continue);
  EXPECT_EQ(DecideInstance(false, true), InstanceOutcome::Continue);
  EXPECT_EQ(DecideInstance(true, false), InstanceOutcome::TakeMarker);
  EXPECT_EQ(DecideInstance(true, true), InstanceOutcome::EndProcess);
}

}  // namespace
}  // namespace lumenfield
