// The toolkit's promises: when Resize comes, how timers fire, where input goes, when the
// process ends and what an error no handler takes does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace {

using tk::headless::Desktop;
using tk::headless::Process;

// A form that writes each event it gets into a log, so a test can compare the whole course of
// events in one go. Its label handles a click and nothing else, and its image has no handler,
// which makes it usable for checking where input goes. The design size of 4800 x 3600 twips is 320
// x 240 pixels.
struct Probe : tk::Form {
  explicit Probe(tk::Runtime& rt) : tk::Form(rt, "probe") {
    SetDesignSize(0, 0, 4800, 3600);
    SetBorder(tk::BorderStyle::None);
    label.Move(100, 100, 500, 200);
    image.Move(0, 0, 1000, 1000);
    label.onClick = [this] { log.push_back("label click"); };
    tick.SetInterval(100);
    // The entry carries the process clock, so the log shows when a tick came as well as that it
    // came.
    tick.onTimer = [this] { log.push_back("tick " + std::to_string(Rt().platform().NowMs())); };
  }
  void Form_Load() override { log.push_back("load"); }
  void Form_Resize() override {
    log.push_back("resize " + std::to_string(int(Width())) + "x" + std::to_string(int(Height())));
    // The hook runs after the entry is written. A resize caused inside it therefore appears below
    // the outer one, and a hook that throws still leaves its entry.
    if (onResize) onResize();
  }
  void Form_Unload(int16_t& cancel) override {
    log.push_back("unload");
    // A value other than 0 handed back here keeps the window loaded. The attempt is logged either
    // way.
    cancel = cancelUnload;
  }
  void Form_Click() override { log.push_back("form click"); }
  void Form_DblClick() override { log.push_back("form dblclick"); }

  tk::Label label{*this, "label"};  // on top of the image
  tk::Image image{*this, "image"};
  tk::Timer tick{*this, "tick"};
  std::vector<std::string> log;
  std::function<void()> onResize;
  int16_t cancelUnload = 0;
};

// When Resize comes, whatever the backend reports: the core keeps these rules for all of them.
// Reports are in twips here, 15 a pixel, as the headless backend turns them into pixels.
TEST(FormEvents, ResizeComesOncePerRealSizeChange) {
  using tk::headless::Drive;
  // The expected log leaves out "load", which the loop below puts in front, since each action
  // begins by loading the form.
  struct Row {
    const char* name;
    std::function<void(Probe&)> act;
    std::vector<std::string> log;  // after "load"
  } rows[] = {
      {"the first show raises the first Resize, a second show none",
       [](Probe& f) {
         f.Show();
         f.Show();
       },
       {"resize 4800x3600"}},
      {"a move that keeps the size raises none",
       [](Probe& f) {
         f.Show();
         // The size equals the design size that the first Show already reported, so just the place
         // changes.
         f.Move(10, 10, 4800, 3600);
       },
       {"resize 4800x3600"}},
      {"a move to a new size raises Resize before it returns",
       [](Probe& f) {
         f.Show();
         f.Move(0, 0, 6000, 3600);
         f.log.push_back("move returned");
       },
       {"resize 4800x3600", "resize 6000x3600", "move returned"}},
      {"a size that rounds to the model's pixels is no news, and the model keeps its twips",
       [](Probe& f) {
         f.Show();
         f.Move(0, 0, 4810, 2230);  // 320.67 x 148.67 pixels, pushed as 321 x 149
         // 321 and 149 pixels are 4815 and 2235 twips, so this report is the model's own size in
         // whole pixels. Taking it as a change would raise a Resize and shift the model from 4810.
         Drive(f).Resized(4815, 2235);
         Drive(f).Resized(4815, 2235);
         f.log.push_back("width " + std::to_string(int(f.Width())));
       },
       {"resize 4800x3600", "resize 4810x2230", "width 4810"}},
      {"a late echo of an earlier push is no news",
       [](Probe& f) {
         f.Show();
         f.Move(0, 0, 6000, 3600);
         f.Move(0, 0, 7500, 3600);
         // By now the model stands at 7500. Taken at face value, this report of the earlier push
         // would throw the window back to 6000 and raise two more Resize events.
         Drive(f).Resized(6000, 3600);
         Drive(f).Resized(7500, 3600);
       },
       {"resize 4800x3600", "resize 6000x3600", "resize 7500x3600"}},
      {"a size from outside raises one Resize with the platform's size",
       [](Probe& f) {
         f.Show();
         // No push had this size, so it counts as a change from outside; the same report again
         // changes nothing.
         Drive(f).Resized(3000, 1500);
         Drive(f).Resized(3000, 1500);
       },
       {"resize 4800x3600", "resize 3000x1500"}},
      {"a window first shown from outside gets its first Resize though its size stays",
       [](Probe& f) {
         f.Load();
         // The size matches the model, which alone would be no news, but a window's first
         // appearance owes it a Resize. The second report finds it visible already and adds none.
         Drive(f).Placed(0, 0, 4800, 3600, true);
         Drive(f).Placed(0, 0, 4800, 3600, true);
         f.log.push_back(f.IsVisible() ? "visible" : "hidden");
       },
       {"resize 4800x3600", "visible"}},
      {"a new place alone moves the model and raises nothing",
       [](Probe& f) {
         f.Show();
         Drive(f).Placed(150, 300, 4800, 3600);
         f.log.push_back("at " + std::to_string(int(f.Left())) + "," +
                         std::to_string(int(f.Top())));
       },
       {"resize 4800x3600", "at 150,300"}},
      {"reports for a window that is not loaded go nowhere",
       [](Probe& f) {
         f.Show();
         // The driver is made while the form is still loaded, so that it can go on reporting after
         // the unload, as a platform with events still queued might.
         Drive drive(f);
         f.Unload();
         drive.Resized(3000, 1500);
         drive.Click(800, 800);
       },
       {"resize 4800x3600", "unload"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Desktop desktop;
    // Each row gets its own desktop and process, so neither sizes nor visibility carry over.
    Process p(desktop, "");
    Probe f(p.rt);
    row.act(f);
    std::vector<std::string> expected{"load"};
    expected.insert(expected.end(), row.log.begin(), row.log.end());
    EXPECT_EQ(f.log, expected);
  }
}

TEST(FormEvents, AMoveInsideResizeNestsOneLevel) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  // The handler moves the form to 9000 x 9000, which raises a Resize inside the first. That inner
  // call asks for the same size again, which is no change, so the nesting stops there.
  f.onResize = [&] { f.Move(0, 0, 9000, 9000); };
  f.Show();
  EXPECT_EQ(f.log, (std::vector<std::string>{"load", "resize 4800x3600", "resize 9000x9000"}));
}

// Setting the caption is enough to load the form, so the load handler runs at that point. Code
// that sets a caption early must expect this.
TEST(FormEvents, CaptionAndHandleLoadAWindowWithoutShowingIt) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  f.SetCaption("x");
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(f.IsVisible());
  EXPECT_NE(f.hWnd(), 0);
  EXPECT_EQ(f.log, std::vector<std::string>{"load"});
  EXPECT_EQ(p.rt.FormByHandle(f.hWnd()), &f);
}

TEST(Timers, FireAsOftenAsRealTimeWouldAndOnlyWithAPositiveInterval) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  f.Load();
  // At 350 ms the ticks of 100, 200 and 300 have come. The two pauses with intervals 0 and -5 add
  // 1000 ms without a tick, and the new interval then counts from 1350: 1600 and 1850 fall before
  // the end at 1950.
  p.Advance(350);
  f.tick.SetInterval(0);
  p.Advance(500);
  f.tick.SetInterval(-5);
  p.Advance(500);
  EXPECT_EQ(f.tick.Interval(), -5) << "kept and read back as set";
  f.tick.SetInterval(250);  // restarts the count from now (1350)
  p.Advance(600);
  EXPECT_EQ(f.log, (std::vector<std::string>{"load", "tick 100", "tick 200", "tick 300",
                                             "tick 1600", "tick 1850"}));
}

// The first tick comes at 3 ms and its handler sets 2000, so the next is due at 2003. The clock is
// stopped at 2002 to show that nothing comes early, then moved by the last millisecond.
TEST(Timers, ARearmInsideTheHandlerRestartsInsteadOfFiringTwice) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  int fired = 0;
  f.tick.onTimer = [&] {
    ++fired;
    f.tick.SetInterval(2000);
  };
  f.tick.SetInterval(3);
  f.Load();
  p.Advance(3);
  EXPECT_EQ(fired, 1);
  p.Advance(1999);
  EXPECT_EQ(fired, 1);
  p.Advance(1);
  EXPECT_EQ(fired, 2);
  f.Unload();
  p.Advance(10000);
  EXPECT_EQ(fired, 2) << "timers stop with their window";
}

TEST(Input, WindowlessControlsTakeOnlyTheEventsTheyHandle) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  f.Show();
  f.log.clear();
  // The point lies inside both the label and the image. The label is on top and handles clicks, so
  // the form does not hear of this one.
  tk::headless::Drive(f).Click(150, 150);  // over the label (on top of the image)
  // The second half of a double click: the label had its click already.
  tk::headless::Drive(f).DblClick(150, 150);
  // The point is outside the label. The image has no handler for it, so the event goes on to the
  // form.
  tk::headless::Drive(f).Click(800, 800);  // over the image, which has no handler
  tk::headless::Drive(f).DblClick(800, 800);
  f.label.SetVisible(false);
  tk::headless::Drive(f).Click(150, 150);  // a hidden label takes nothing
  // The double click over the label has no entry at all: the label has no handler for it, and the
  // form does not get it either.
  EXPECT_EQ(f.log,
            (std::vector<std::string>{"label click", "form click", "form dblclick", "form click"}));
}

TEST(ProcessEnd, EndsWhenMainHasReturnedAndTheLastWindowUnloads) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  // Main returns while the form is still loaded, which keeps the process running. From here on the
  // last unload is what ends it.
  p.rt.RunMain([&] { f.Show(); });
  EXPECT_FALSE(p.rt.Ended());
  f.cancelUnload = 1;
  tk::headless::Drive(f).Close();
  EXPECT_FALSE(p.rt.Ended()) << "a cancelled unload keeps the window";
  f.cancelUnload = 0;
  tk::headless::Drive(f).Close();
  EXPECT_TRUE(p.rt.Ended());
  EXPECT_TRUE(p.platform.quit);
  EXPECT_EQ(p.rt.ExitCode(), 0);
}

TEST(ProcessEnd, AnErrorNoHandlerTakesEndsWithItsMessageAndNothingRunsAfter) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  p.rt.RunMain([&] { f.Show(); });
  f.tick.onTimer = [] { throw tk::RuntimeError("Overflow: too big"); };
  // A tick every 100 ms would give ten errors in this span. The single message below shows that
  // the first one ended the process and the later ticks did not run.
  p.Advance(1000);
  EXPECT_TRUE(p.rt.Ended());
  EXPECT_EQ(p.rt.ExitCode(), 1);
  EXPECT_EQ(p.platform.fatalMessages, std::vector<std::string>{"Overflow: too big"});
  f.log.clear();
  // The form is still there as an object, but a click after the end must not reach its handler.
  tk::headless::Drive(f).Click(800, 800);
  EXPECT_TRUE(f.log.empty());
}

// An error raised by a handler inside a platform call (a resize sent while the program moves
// a window) never unwinds through the platform's frames: it is kept, nothing more of the
// program runs inside that call, and it goes on in the program's code once the call returns.
TEST(ProcessEnd, AnErrorInsideAPlatformCallGoesOnOnceTheCallReturns) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  f.onResize = [] { throw tk::RuntimeError("Overflow: inside the call"); };
  p.rt.RunMain([&] {
    f.Load();
    // The 10 x 10 pixels are 150 x 150 twips. The change of size raises Resize while the platform
    // call is still running, and that handler throws.
    p.rt.Os().SetWindowPos(f.hWnd(), 0, 0, 0, 10, 10, tk::kSwpShowWindow);
    f.log.push_back("after the call");
  });
  EXPECT_EQ(p.platform.fatalMessages, std::vector<std::string>{"Overflow: inside the call"});
  EXPECT_EQ(p.rt.ExitCode(), 1);
  // The entry "after the call" is missing because the kept error is thrown again as soon as
  // SetWindowPos returns. There is no "unload" either: an end by error does not run that handler.
  EXPECT_EQ(f.log, (std::vector<std::string>{"load", "resize 150x150"}));

  Process q(desktop, "");
  Probe g(q.rt);
  q.rt.RunMain([&] {
    q.rt.Guard([] { throw tk::RuntimeError("first report"); });  // as a nested report would
    // An error is already waiting, so the body handed to this Guard is skipped and its entry must
    // not appear in the log.
    q.rt.Guard([&] { g.log.push_back("second report"); });
    // Guard itself does not throw, so the code between two platform calls still runs with the
    // error waiting.
    g.log.push_back("the program runs on to its next platform call");
    // The waiting error leaves here as an ordinary exception, which ends RunMain before the next
    // line. The message is that of the first report.
    q.rt.RethrowPending();
    g.log.push_back("never");
  });
  EXPECT_EQ(q.platform.fatalMessages, std::vector<std::string>{"first report"});
  EXPECT_EQ(g.log, std::vector<std::string>{"the program runs on to its next platform call"});
}

// EndNow differs from closing the last window: the loaded form is dropped without its unload
// handler, so nothing that relies on that handler takes place. The exit code is 0 all the same.
TEST(ProcessEnd, EndNowFromMainRunsNoHandler) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  p.rt.RunMain([&] {
    f.Load();
    p.rt.EndNow();
  });
  EXPECT_TRUE(p.rt.Ended());
  EXPECT_EQ(p.rt.ExitCode(), 0);
  EXPECT_EQ(f.log, std::vector<std::string>{"load"}) << "no unload handler ran";
}

}  // namespace
