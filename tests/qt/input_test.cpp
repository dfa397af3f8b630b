// Input in pixels reaches the window's handlers in twips, and where it goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "tests/qt/qt_world.h"
#include "tests/qt/test_form.h"

namespace lumenfield::testing {
namespace {

// Hands the event straight to the widget, whose handlers have run when this returns, so the form's
// log can be read at once. The position is in the widget's own pixels; `held` is the state after
// the event, so a release of the only button passes NoButton.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, mods);
  QApplication::sendEvent(w, &e);
}

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &e);
}

// Carries out pending deleteLater calls now, without a turn of the event loop.
void DeleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(QtInput, PointerInputArrivesInTwipsAndClicksGoToTheControlThatHandlesThem) {
  QtWorld world;
  TestForm f(world.rt);
  f.Show();
  QWidget* w = PeerOf(f).Window();
  // Puts the expected position through the form's own conversion and number format, so that it
  // reads exactly like the logged one.
  auto at = [&](int x, int y) {
    return TestForm::Num(f.X(static_cast<float>(x))) + "," +
           TestForm::Num(f.Y(static_cast<float>(y)));
  };
  SendMouse(w, QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::NoButton);
  // Logged as "down 2 1": button 2 for the right one, 1 for Shift. The move after it reports the
  // held button, and the release makes a click although it is not the left button.
  SendMouse(w, QEvent::MouseButtonPress, {30, 25}, Qt::RightButton, Qt::RightButton,
            Qt::ShiftModifier);
  SendMouse(w, QEvent::MouseMove, {31, 25}, Qt::NoButton, Qt::RightButton);
  SendMouse(w, QEvent::MouseButtonRelease, {31, 25}, Qt::RightButton, Qt::NoButton);
  // Over a label with a click handler: the label's; then a double click on the window.
  SendMouse(w, QEvent::MouseButtonPress, {210, 110}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, {210, 110}, Qt::LeftButton, Qt::NoButton);
  // Gives only "form dblclick": neither another "down" nor a click on the release.
  SendMouse(w, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  // A press inside, released outside the window, is no click.
  SendMouse(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, {-5, 5}, Qt::LeftButton, Qt::NoButton);
  // In the frame, over its label.
  QWidget* frame = PeerOf(f).WidgetOf(f.frame);
  // A press inside the frame leaves no "down" in the window's log; only the click of the label in
  // it arrives.
  SendMouse(frame, QEvent::MouseButtonPress, {15, 35}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(frame, QEvent::MouseButtonRelease, {15, 35}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.log, (std::vector<std::string>{
                       "move 0 0 " + at(3, 4), "down 2 1 " + at(30, 25), "move 2 0 " + at(31, 25),
                       "form click", "down 1 0 " + at(210, 110), "link click", "form dblclick",
                       "down 1 0 " + at(5, 5), "inner click"}));
}

// A double click is one click and a double click: a label with only a click handler (the
// maker's link) runs it once, in a frame as in the window.
TEST(QtInput, ADoubleClickOnALinkClicksItOnce) {
  QtWorld world;
  TestForm f(world.rt);
  f.Show();
  auto doubleClick = [](QWidget* w, QPoint at) {
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // Qt sends the double click in place of the second press, so the release after it must not
    // count as a second click.
    SendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  };
  doubleClick(PeerOf(f).WidgetOf(f.frame), {15, 35});
  doubleClick(PeerOf(f).Window(), {210, 110});
  EXPECT_EQ(f.log, (std::vector<std::string>{
                       "inner click",
                       "down 1 0 " + TestForm::Num(f.X(210)) + "," + TestForm::Num(f.Y(110)),
                       "link click"}));
}

TEST(QtInput, KeysGiveTheirVirtualKeyCodeAndTheCharacterTheyProduce) {
  QtWorld world;
  // The second number after "keydown" is the modifier state, 1 for Shift and 2 for Control. A key
  // without text, such as F5, gives no "keypress". The keypad's 5 has key code 101, but the
  // character is 53 as on the main row.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    std::vector<std::string> log;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", {"keydown 65 0", "keypress 97"}},
      {Qt::Key_A, Qt::ShiftModifier, "A", {"keydown 65 1", "keypress 65"}},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", {"keydown 27 0", "keypress 27"}},
      {Qt::Key_Return, Qt::NoModifier, "\r", {"keydown 13 0", "keypress 13"}},
      {Qt::Key_F5, Qt::NoModifier, "", {"keydown 116 0"}},
      {Qt::Key_Shift, Qt::ShiftModifier, "", {"keydown 16 1"}},
      {Qt::Key_Left, Qt::ControlModifier, "", {"keydown 37 2"}},
      {Qt::Key_5, Qt::KeypadModifier, "5", {"keydown 101 0", "keypress 53"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.log.front());
    // A new form for each case, so every log starts empty.
    TestForm f(world.rt);
    f.text.SetVisible(false);  // nothing else takes the focus: keys go to the window
    f.ok.SetVisible(false);
    f.box.SetVisible(false);
    f.Show();
    SendKey(PeerOf(f).Window(), c.key, c.mods, c.text);
    EXPECT_EQ(f.log, c.log);
  }
}

TEST(QtInput, UnloadingFromInsideAHandlerHidesAtOnceAndDeletesLater) {
  QtWorld world;
  {
    TestForm f(world.rt);
    f.unloadOnKey = true;
    f.text.SetVisible(false), f.ok.SetVisible(false), f.box.SetVisible(false);
    f.Show();
    // QPointer turns null when the widget is destroyed, which tells a window that is only hidden
    // from one that is gone.
    QPointer<QWidget> w = PeerOf(f).Window();
    SendKey(w, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(f.log, (std::vector<std::string>{"keydown 65 0"}));  // no press once unloaded
    EXPECT_FALSE(f.IsLoaded());
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    // Input still queued for the dead window goes nowhere.
    SendMouse(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    DeleteLaterNow();
    EXPECT_FALSE(w);
  }
  {
    TestForm f(world.rt);
    f.unloadOnOk = true;
    f.Show();
    QPointer<QWidget> ok = PeerOf(f).WidgetOf(f.ok);
    // The handler unloads the form from inside the button's own release handling, so destroying
    // the button right there would pull it away from under Qt's code. It may go only with
    // DeleteLaterNow.
    QTest::mouseClick(ok, Qt::LeftButton);  // the button's own code runs on after the unload
    EXPECT_EQ(f.log, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(f.IsLoaded());
    DeleteLaterNow();
    EXPECT_FALSE(ok);
    f.Show();  // loads again, with new widgets
    EXPECT_TRUE(PeerOf(f).Window()->isVisible());
  }
}

TEST(QtInput, EnterPressesTheDefaultButtonAndTheCloseBoxUnloads) {
  QtWorld world;
  TestForm f(world.rt, tk::BorderStyle::FixedDialog);
  f.ok.SetDefault(true);
  f.Show();
  QWidget* text = PeerOf(f).WidgetOf(f.text);
  // The focus is in the text box, so Return has to find its way from there to the default button.
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(f.log, (std::vector<std::string>{"ok"}));
  // close() sends the window the same close event that the title bar's close box causes.
  PeerOf(f).Window()->close();
  EXPECT_FALSE(f.IsLoaded());
}

TEST(QtClock, TimersFireFromTheEventLoop) {
  QtWorld world;
  TestForm f(world.rt);
  tk::Timer tick(f, "tick");
  int fired = 0;
  tick.onTimer = [&] { ++fired; };
  tick.SetInterval(10);
  f.Load();
  // Runs the event loop while waiting. Three ticks of 10 ms need about 30 ms; the 5 seconds only
  // leave room for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, 5000));
  f.Unload();
  int after = fired;
  // Time enough for about five more ticks, so a timer that outlived the unload would change the
  // count.
  QTest::qWait(50);
  EXPECT_EQ(fired, after);
}

}  // namespace
}  // namespace lumenfield::testing
