// The toolkit's promises: when Resize comes, how timers fire, where input goes, when the
// process ends and what an error no handler takes does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace {

using tk::headless::Desktop;
using tk::headless::Process;

struct Probe : tk::Form {
  explicit Probe(tk::Runtime& rt) : tk::Form(rt, "probe") {
    SetDesignSize(0, 0, 4800, 3600);
    SetBorder(tk::BorderStyle::None);
    label.Move(100, 100, 500, 200);
    image.Move(0, 0, 1000, 1000);
    label.onClick = [this] { log.push_back("label click"); };
    tick.SetInterval(100);
    tick.onTimer = [this] { log.push_back("tick " + std::to_string(Rt().platform().NowMs())); };
  }
  void Form_Load() override { log.push_back("load"); }
  void Form_Resize() override {
    log.push_back("resize " + std::to_string(int(Width())) + "x" + std::to_string(int(Height())));
    if (onResize) onResize();
  }
  void Form_Unload(int16_t& cancel) override {
    log.push_back("unload");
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

TEST(FormEvents, ShowRaisesTheFirstResizeAndMovesRaiseOnlyForNewSizes) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  f.Show();
  f.Show();
  f.Move(10, 10, 4800, 3600);                  // same size: no Resize
  f.Move(0, 0, 6000, 3600);                    // new size: Resize inside the Move
  tk::headless::Drive(f).Resized(6000, 3600);  // a size the model already has
  tk::headless::Drive(f).Resized(3000, 1500);
  EXPECT_EQ(f.log, (std::vector<std::string>{"load", "resize 4800x3600", "resize 6000x3600",
                                             "resize 3000x1500"}));
}

TEST(FormEvents, AMoveInsideResizeNestsOneLevel) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
  f.onResize = [&] { f.Move(0, 0, 9000, 9000); };
  f.Show();
  EXPECT_EQ(f.log, (std::vector<std::string>{"load", "resize 4800x3600", "resize 9000x9000"}));
}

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
  tk::headless::Drive(f).Click(150, 150);  // over the label (on top of the image)
  tk::headless::Drive(f).Click(800, 800);  // over the image, which has no handler
  tk::headless::Drive(f).DblClick(800, 800);
  f.label.SetVisible(false);
  tk::headless::Drive(f).Click(150, 150);  // a hidden label takes nothing
  EXPECT_EQ(f.log,
            (std::vector<std::string>{"label click", "form click", "form dblclick", "form click"}));
}

TEST(ProcessEnd, EndsWhenMainHasReturnedAndTheLastWindowUnloads) {
  Desktop desktop;
  Process p(desktop, "");
  Probe f(p.rt);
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
  p.Advance(1000);
  EXPECT_TRUE(p.rt.Ended());
  EXPECT_EQ(p.rt.ExitCode(), 1);
  EXPECT_EQ(p.platform.fatalMessages, std::vector<std::string>{"Overflow: too big"});
  f.log.clear();
  tk::headless::Drive(f).Click(800, 800);
  EXPECT_TRUE(f.log.empty());
}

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
