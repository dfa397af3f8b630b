// Ending on input: the filter's decisions as tables, then the real window fed input events.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "slideshow/input_filter.h"
#include "tests/unit/slideshow_fixture.h"

namespace lumenfield {
namespace {

using testing::Slideshow;

// Each row names one event and the outcome it must have in Run and in Preview. In Run all five end
// the program. In Preview the click, the double click and the key down are ignored, while a key
// press or a mouse down still ends it. The rows are written out by hand, so a new kind of event is
// not covered until it gets a row of its own.
TEST(InputFilter, EventsThatEndByMode) {
  struct Row {
    InputEvent event;
    InputOutcome run, preview;
  } rows[] = {
      {InputEvent::Click, InputOutcome::End, InputOutcome::Ignore},
      {InputEvent::DblClick, InputOutcome::End, InputOutcome::Ignore},
      {InputEvent::KeyDown, InputOutcome::End, InputOutcome::Ignore},
      {InputEvent::KeyPress, InputOutcome::End, InputOutcome::End},
      {InputEvent::MouseDown, InputOutcome::End, InputOutcome::End},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.event));
    EXPECT_EQ(FilterInput(r.event, kRun), r.run);
    EXPECT_EQ(FilterInput(r.event, kPreview), r.preview);
  }
  // In Preview distance plays no part: a move with nothing recorded and one 4900 away from the
  // record are both ignored, though in Run the second would end the program.
  EXPECT_EQ(FilterMouseMove(kPreview, 0, 0, 100, 100), InputOutcome::Ignore);
  EXPECT_EQ(FilterMouseMove(kPreview, 100, 100, 5000, 5000), InputOutcome::Ignore);
}

// The pair (0, 0) doubles as "nothing recorded", so a move measured against it is recorded at
// whatever distance. Otherwise the move ends the program once either axis differs by 5 or more:
// from (107, 102), x = 112 ends it and x = 111.99 does not. Going 4 on both axes is about 5.7 in a
// straight line and is still recorded. One zero coordinate does not make the pair empty, as the
// (0, 300) rows show, and a NaN coordinate ends the program.
TEST(InputFilter, MouseMoveAgainstTheRecordedPosition) {
  struct Row {
    const char* name;
    int16_t lastX, lastY;
    float x, y;
    InputOutcome outcome;
  } rows[] = {
      {"nothing recorded, anywhere", 0, 0, 9000, 7000, InputOutcome::Record},
      {"nothing recorded, at 0, 0", 0, 0, 0, 0, InputOutcome::Record},
      {"3 and 2 away", 100, 100, 103, 98, InputOutcome::Record},
      {"same place", 103, 98, 103, 98, InputOutcome::Record},
      {"4 and 4 away: per axis, not the straight line", 103, 98, 107, 102, InputOutcome::Record},
      {"exactly 5 in x", 107, 102, 112, 102, InputOutcome::End},
      {"exactly 5 in y, backwards", 107, 102, 107, 97, InputOutcome::End},
      {"4.99 in x", 107, 102, 111.99f, 102, InputOutcome::Record},
      {"(0, 300) is a recorded position", 0, 300, 0, 306, InputOutcome::End},
      {"(0, 300), near", 0, 300, 4, 304, InputOutcome::Record},
      {"half a twip from a rounded record", 8, 22, 7.5f, 22.5f, InputOutcome::Record},
      {"no number", 100, 100, std::nanf(""), 100, InputOutcome::End},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(FilterMouseMove(kRun, r.lastX, r.lastY, r.x, r.y), r.outcome);
  }
}

// The worked sequence and its edge cases on the real window in Run: after each move, whether
// the window is still there and what it has recorded.
TEST(SlideshowInput, MouseMovesInRun) {
  // One position fed to the window and the state expected right after it. A move that ends the
  // program is not recorded: (112, 102) leaves (107, 102) in place.
  struct Move {
    float x, y;
    bool ends;
    int16_t lastX, lastY;  // recorded afterwards
  };
  // The moves of a sequence build on each other, since a move that does not end the program
  // becomes the record the next one is measured from. In the worked sequence the pointer drifts
  // from 100 to 107 in x, 7 in all, without ending, because no single step reaches 5.
  struct Sequence {
    const char* name;
    std::vector<Move> moves;
  } sequences[] = {
      {"worked sequence",
       {{100, 100, false, 100, 100},
        {103, 98, false, 103, 98},
        {103, 98, false, 103, 98},
        {107, 102, false, 107, 102},
        {112, 102, true, 107, 102}}},
      {"first move records wherever it is", {{15000, 11000, false, 15000, 11000}}},
      {"(0, 0) recorded: the next move records however far",
       {{3, 3, false, 3, 3}, {0, 0, false, 0, 0}, {9000, 9000, false, 9000, 9000}}},
      {"halves to even", {{7.5f, 22.5f, false, 8, 22}, {7.5f, 22.5f, false, 8, 22}}},
      {"beyond 16 bits is held at the limit", {{40000, -40000, false, 32767, -32768}}},
  };
  for (const Sequence& seq : sequences) {
    SCOPED_TRACE(seq.name);
    // A new process for each sequence starts from an empty record, so nothing carries over from
    // the sequence before.
    Slideshow s = Slideshow::Run();
    s.Start();
    for (const Move& m : seq.moves) {
      SCOPED_TRACE(std::to_string(m.x) + ", " + std::to_string(m.y));
      tk::headless::Drive(s.window()).MouseMove(0, 0, m.x, m.y);
      EXPECT_EQ(s.harness->Ended(), m.ends);
      // The form object outlives its unloading, so its state and its record can still be read
      // after the process has ended.
      EXPECT_EQ(s.window().IsLoaded(), !m.ends);
      EXPECT_EQ(s.window().LastX(), m.lastX);
      EXPECT_EQ(s.window().LastY(), m.lastY);
      if (m.ends) {
        EXPECT_EQ(s.CallCount("ShowCursor(-1)"), 1);
      }
    }
  }
}

// Every kind of input, in Run and in Preview: which end the process, and the cursor shown
// again once per unload in Run and never in Preview.
TEST(SlideshowInput, WhichInputEndsByMode) {
  // The input is kept as a function on a form, so the same row can be run in both modes and fed a
  // second time after the end.
  struct Row {
    const char* name;
    std::function<void(tk::Form&)> feed;
    bool endsRun, endsPreview;
  } rows[] = {
      {"click", [](tk::Form& f) { tk::headless::Drive(f).Click(300, 300); }, true, false},
      {"double click", [](tk::Form& f) { tk::headless::Drive(f).DblClick(300, 300); }, true, false},
      {"key down without a character (F1)",
       [](tk::Form& f) { tk::headless::Drive(f).KeyDown(0x70, 0); }, true, false},
      {"key down, shift only",
       [](tk::Form& f) { tk::headless::Drive(f).KeyDown(0x10, tk::kShiftMask); }, true, false},
      {"key press", [](tk::Form& f) { tk::headless::Drive(f).KeyPress('a'); }, true, true},
      {"mouse down, right button",
       [](tk::Form& f) { tk::headless::Drive(f).MouseDown(tk::kRightButton, 0, 300, 300); }, true,
       true},
      {"two mouse moves far apart",
       [](tk::Form& f) {
         // The first move finds nothing recorded and just sets (300, 300). The second is 2700 away
         // on both axes, which ends Run; a single move would not.
         tk::headless::Drive(f).MouseMove(0, 0, 300, 300);
         tk::headless::Drive(f).MouseMove(0, 0, 3000, 3000);
       },
       true, false},
      {"close box", [](tk::Form& f) { tk::headless::Drive(f).Close(); }, true, true},
  };
  for (const Row& r : rows) {
    for (bool preview : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (preview ? " in Preview" : " in Run"));
      Slideshow s = preview ? Slideshow::Preview() : Slideshow::Run();
      s.Start();
      r.feed(s.window());
      bool ends = preview ? r.endsPreview : r.endsRun;
      EXPECT_EQ(s.harness->Ended(), ends);
      EXPECT_EQ(s.window().IsLoaded(), !ends);
      if (ends) {
        EXPECT_EQ(s.harness->ExitCode(), 0);
      }
      if (preview) {
        EXPECT_TRUE(s.harness->os().Calls("ShowCursor").empty());
      } else {
        // Start hides the cursor once, taking the desktop's count from 0 to -1, and the unload
        // brings it back to 0. The count belongs to the desktop, so an unbalanced call would
        // outlast this process.
        EXPECT_EQ(s.CallCount("ShowCursor(0)"), 1);
        EXPECT_EQ(s.CallCount("ShowCursor(-1)"), ends ? 1 : 0);
        EXPECT_EQ(s.desktop.cursorCount, ends ? 0 : -1);
      }
      // Input that comes after the end is not handled again.
      r.feed(s.window());
      // A second unload would call ShowCursor(-1) again and push the count above where it started.
      if (!preview) {
        EXPECT_LE(s.CallCount("ShowCursor(-1)"), 1);
      }
    }
  }
}

// Input over the caption label and the display picture is the window's own.
TEST(SlideshowInput, InputOverTheCaptionAndPictureReachesTheWindow) {
  {
    Slideshow s = Slideshow::Run();
    s.Start();
    tk::Label& t = s.titlex();
    float x = t.Left() + t.Width() / 2, y = t.Top() + t.Height() / 2;
    // Without this check the click could miss the label, and the test would pass without reaching
    // the case it is for.
    ASSERT_EQ(s.window().WindowlessAt(x, y), &t);
    tk::headless::Drive(s.window()).Click(x, y);
    EXPECT_TRUE(s.harness->Ended());
  }
  {
    Slideshow s = Slideshow::Run();
    s.Start();
    ASSERT_EQ(s.window().WindowlessAt(1000, 1000), &s.Imgx());
    tk::headless::Drive(s.window()).DblClick(1000, 1000);
    EXPECT_TRUE(s.harness->Ended());
  }
  {
    Slideshow s = Slideshow::Run();
    s.Start();
    tk::headless::Drive(s.window()).MouseMove(0, 0, 1000, 1000);
    EXPECT_EQ(s.window().LastX(), 1000);
    // This is 15 away in x from the position recorded over the picture, past the 5 that ends Run.
    tk::headless::Drive(s.window()).MouseMove(0, 0, 1015, 1000);
    EXPECT_TRUE(s.harness->Ended());
  }
}

}  // namespace
}  // namespace lumenfield
