// The X11 layer of the Linux backend inside a test process, on a display of the test's own:
// foreign windows, handles that name no window, top-level windows behind a window manager's
// frames, the cursor and the shell call.
#include "toolkit/x11/x11_os.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"
#include "toolkit/form.h"
#include "toolkit/qt/qt_on_demand.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/qt/web_shell.h"
#include "toolkit/runtime.h"
#include "toolkit/x11/host_watch.h"
#include "toolkit/x11/x11_platform.h"
// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#undef None  // X's 0L, in the way of BorderStyle::None

namespace lumenfield::e2e {
namespace {

// Far above every client's resource ids on a display with a few clients.
constexpr int32_t kNoWindow = 1073741000;

// A borderless form that counts its Resize events, so a test can tell the one Resize it expects
// from a repeated one.
struct Slideshow : tk::Form {
  explicit Slideshow(tk::Runtime& rt) : tk::Form(rt, "slideshow") {
    SetBorder(tk::BorderStyle::None);
    SetBackColor(tk::kBlack);
  }
  void Form_Resize() override { ++resizes; }
  int resizes = 0;
};

// Collects what QDesktopServices was asked to open.
class UrlSink : public QObject {
  Q_OBJECT
 public:
  std::vector<std::string> opened;
 public slots:
  // Found by its name through Qt's meta-object system when an address is opened, so it has to stay
  // a slot with this spelling and signature.
  void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

// Each test gets a display of its own with two separate clients on it: x_ plays the other
// programs, the user and the window manager, while connection_ belongs to the backend under test.
// What one of them does reaches the other only through the server, which is why many checks wait
// with ProcessUntil.
class X11Layer : public ::testing::Test {
 protected:
  // The order matters. The server must be up before its name can go into DISPLAY, and the
  // environment must be complete before the backend's Connection, which is given no name, and
  // before Qt, which reads its variables when the application object is made. Platform and shell
  // layer come before the runtime that is built on them, and get to know it afterwards through
  // Attach.
  void SetUp() override {
    xvfb_ = std::make_unique<XvfbServer>(800, 600);
    qputenv("DISPLAY", xvfb_->DisplayName().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Without scaling, Qt's coordinates are the server's pixels, which the tests compare with
    // exact numbers.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
    x_ = std::make_unique<XSession>(xvfb_->DisplayName());
    connection_ = std::make_unique<tk::x11::Connection>();
    widgets_ = std::make_unique<tk::qt::QtOnDemand>(argc_, argv_);
    platform_ = std::make_unique<tk::x11::X11Platform>(*connection_, *widgets_);
    os_ = std::make_unique<tk::x11::X11Os>(*platform_, &tk::qt::OpenWebAddress);
    rt_ = std::make_unique<tk::Runtime>(*platform_, store_, random_, *os_, tk::AppInfo{}, "");
    platform_->Attach(*rt_);
    os_->Attach(*rt_);
  }
  // Takes things down in the reverse order of SetUp, because each object was built on references
  // to earlier ones. The server goes last: a client whose server has vanished runs into Xlib's I/O
  // error handler, which by default ends the whole process.
  void TearDown() override {
    rt_.reset();
    os_.reset();
    platform_.reset();
    widgets_.reset();
    connection_.reset();
    x_.reset();
    xvfb_.reset();
  }
  // Runs the backend's event loop until the condition holds or the time is up.
  bool ProcessUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is checked before the first step, so one that already holds returns without
    // handling any events. A test may also expect false here, to show that something does not
    // happen within the time.
    while (!condition()) {
      if (clock.elapsed() > timeoutMs) return false;
      platform_->Step(20);
    }
    return true;
  }
  tk::x11::Connection& connection() { return *connection_; }
  // Qt, as the program makes it for its first dialog or message box.
  void MakeQt() { widgets_->Widgets(); }

  XSession& x() { return *x_; }
  tk::OsCalls& os() { return *os_; }

 private:
  // QApplication goes on referring to argc and argv for as long as it lives, so they are members,
  // declared ahead of widgets_ so that they outlive it.
  int argc_ = 1;
  char name_[8] = "x11test";
  char* argv_[2] = {name_, nullptr};
  QTemporaryDir runtimeDir_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XSession> x_;
  std::unique_ptr<tk::x11::Connection> connection_;
  std::unique_ptr<tk::qt::QtOnDemand> widgets_;
  std::unique_ptr<tk::x11::X11Platform> platform_;
  std::unique_ptr<tk::x11::X11Os> os_;
  tk::qt::QtSettingsStore store_{"/nonexistent"};
  tk::qt::QtRandom random_;

 protected:
  std::unique_ptr<tk::Runtime> rt_;
};

TEST_F(X11Layer, AHandleThatNamesNoWindowChangesNothingAndFailsQuietly) {
  // Four different values, so that a failing call that still wrote into the rectangle would show.
  tk::RECT32 rect{1, 2, 3, 4};
  EXPECT_EQ(os().GetClientRect(kNoWindow, rect), 0);
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(os().GetWindowLongA(kNoWindow, tk::kGwlStyle), 0);
  // These calls have no result checked; the point is that they come back and the calls after them
  // still answer normally.
  os().SetWindowLongA(kNoWindow, tk::kGwlStyle, tk::kWsChild);
  os().SetWindowLongA(kNoWindow, tk::kGwlHwndParent, 42);
  EXPECT_EQ(os().SetParent(kNoWindow, static_cast<int32_t>(x().Root())), 0);
  EXPECT_EQ(os().SetWindowPos(kNoWindow, 0, 0, 0, 10, 10, 0x54), 0);
  EXPECT_EQ(os().FindWindowA(nullptr, "no such window"), 0);
  // Without a title nothing matches, rather than the first window that comes along.
  EXPECT_EQ(os().FindWindowA(nullptr, nullptr), 0);
}

TEST_F(X11Layer, ForeignWindowsAreMeasuredReparentedPlacedAndHinted) {
  // Both windows are made on the test's connection, so for the backend they belong to another
  // program.
  XWindowId host = x().CreateWindow(QRect(50, 40, 320, 240), "host", 0x202020);
  XWindowId child = x().CreateWindow(QRect(0, 0, 30, 20), "child", 0xFFFFFF);
  tk::RECT32 rect;
  EXPECT_EQ(os().GetClientRect(static_cast<int32_t>(host), rect), 1);
  EXPECT_EQ(rect.right, 320);
  EXPECT_EQ(rect.bottom, 240);

  auto c = static_cast<int32_t>(child), h = static_cast<int32_t>(host);
  os().SetWindowLongA(c, tk::kGwlStyle, tk::kWsChild);
  os().SetWindowLongA(c, tk::kGwlHwndParent, h);
  // 0 is the answer for failure, as with kNoWindow above, so any other value will do here.
  EXPECT_NE(os().SetParent(c, h), 0);
  EXPECT_EQ(os().SetWindowPos(c, 0, 5, 6, 100, 50, 0x54), 1);
  auto info = x().Info(child);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->parent, host);
  // SetWindowPos takes a position inside the new parent, while Info reports root coordinates: 50 +
  // 5 = 55 and 40 + 6 = 46.
  EXPECT_EQ(info->rect, QRect(55, 46, 100, 50));
  EXPECT_TRUE(info->overrideRedirect);
  EXPECT_EQ(info->transientFor, host);
  EXPECT_TRUE(info->mapped);

  constexpr int32_t kNoMoveNoSizeHide = 0x0001 | 0x0002 | 0x0080;
  // The zeros for position and size must be ignored under these flags, so the window keeps its
  // place and only disappears.
  EXPECT_EQ(os().SetWindowPos(c, 0, 0, 0, 0, 0, kNoMoveNoSizeHide), 1);
  info = x().Info(child);
  EXPECT_EQ(info->rect, QRect(55, 46, 100, 50));
  EXPECT_FALSE(info->mapped);
}

TEST_F(X11Layer, TopLevelWindowsAreFoundByTitleAlsoInsideAWindowManagersFrame) {
  XWindowId plain = x().CreateWindow(QRect(0, 0, 40, 40), "plain", 0);
  XWindowId client = x().CreateWindow(QRect(100, 0, 40, 40), "framed", 0);
  // Frame also makes a title bar window with the same name, so the search has to return the client
  // that carries WM_STATE and not the first window called "framed".
  x().Frame(client);
  XWindowId host = x().CreateWindow(QRect(200, 0, 40, 40), "host", 0);
  XWindowId inner = x().CreateWindow(QRect(0, 0, 10, 10), "inner", 0);
  // This one sits inside another window too, but without WM_STATE, which is what sets it apart
  // from the framed client.
  os().SetParent(static_cast<int32_t>(inner), static_cast<int32_t>(host));

  EXPECT_EQ(os().FindWindowA(nullptr, "plain"), static_cast<int32_t>(plain));
  EXPECT_EQ(os().FindWindowA(nullptr, "framed"), static_cast<int32_t>(client));
  EXPECT_EQ(os().FindWindowA(nullptr, "inner"), 0) << "a child window is no top-level window";
  // The whole title has to match; a beginning of it is not enough.
  EXPECT_EQ(os().FindWindowA(nullptr, "plai"), 0);

  // Ours count too, shown or not, until they are embedded.
  Slideshow ours(*rt_);
  ours.SetCaption("TavrineSaver16/S");
  EXPECT_EQ(os().FindWindowA(nullptr, "TavrineSaver16/S"), ours.hWnd());
  // From here on its parent is the host, so its title must no longer lead to it.
  os().SetParent(ours.hWnd(), static_cast<int32_t>(host));
  EXPECT_EQ(os().FindWindowA(nullptr, "TavrineSaver16/S"), 0);
}

TEST_F(X11Layer, OurWindowEmbeddedLearnsItsSizeAtOnceAndGoesWithItsHost) {
  XWindowId host = x().CreateWindow(QRect(50, 40, 320, 240), "host", 0x202020);
  Slideshow ours(*rt_);
  ours.Load();
  int32_t self = ours.hWnd(), h = static_cast<int32_t>(host);
  // The value has its highest bit set and does not fit a positive int32_t, hence the unsigned
  // literal and the cast.
  EXPECT_EQ(os().GetWindowLongA(self, tk::kGwlStyle), static_cast<int32_t>(0x86000000u));
  os().SetWindowLongA(self, tk::kGwlStyle, os().GetWindowLongA(self, tk::kGwlStyle) | tk::kWsChild);
  os().SetParent(self, h);
  os().SetWindowLongA(self, tk::kGwlHwndParent, h);
  tk::RECT32 client;
  os().GetClientRect(h, client);
  // A client rectangle starts at 0,0, so right and bottom serve as width and height, here 320 and
  // 240.
  os().SetWindowPos(self, 0, 0, 0, client.right, client.bottom, 0x54);
  // Inside the call: the new size and the show, with their one Resize.
  EXPECT_EQ(ours.resizes, 1);
  // The form measures in twips, 1440 to the inch. At the 96 dpi that Xvfb is started with, a pixel
  // is 1440 / 96 = 15 twips, so 320 pixels are 4800.
  EXPECT_EQ(ours.Width(), 320 * 15);
  EXPECT_EQ(ours.Height(), 240 * 15);
  EXPECT_TRUE(ours.IsVisible());

  // The form's own state was right inside the call, but the test sees the window through another
  // connection and has to wait for the server. The loop also handles the events that the placing
  // sent back, which the second check of resizes depends on.
  ASSERT_TRUE(ProcessUntil(
      [&] {
        auto info = x().Info(static_cast<XWindowId>(self));
        return info && info->mapped && info->parent == host;
      },
      5000));
  EXPECT_EQ(x().Info(static_cast<XWindowId>(self))->rect, QRect(50, 40, 320, 240));
  EXPECT_EQ(ours.resizes, 1) << "the echo of the placing raised another Resize";

  // The server destroys the subwindows together with the host, so the form's window is gone
  // without the backend's doing and the form has to follow by unloading.
  x().DestroyWindow(host);
  EXPECT_TRUE(ProcessUntil([&] { return !ours.IsLoaded(); }, 1000));
}

// The rule is the toolkit's (every backend gets it); this backend has to tell it the parent
// is no window.
TEST_F(X11Layer, OurWindowGivenAParentThatIsNoWindowGoesAsIfItsHostHadGone) {
  Slideshow ours(*rt_);
  ours.Load();
  int32_t self = ours.hWnd();
  EXPECT_EQ(os().IsWindow(kNoWindow), 0);
  EXPECT_NE(os().IsWindow(self), 0);
  tk::OsCalls& os = rt_->Os();
  // Guard makes the three calls one event. The failed SetParent may only mark the form to go: it
  // must still be loaded inside the lambda and be unloaded when Guard returns.
  rt_->Guard([&] {
    os.SetWindowLongA(self, tk::kGwlStyle, os.GetWindowLongA(self, tk::kGwlStyle) | tk::kWsChild);
    EXPECT_EQ(os.SetParent(self, kNoWindow), 0);
    EXPECT_TRUE(ours.IsLoaded()) << "the embedding's remaining steps still find the window";
  });
  EXPECT_FALSE(ours.IsLoaded()) << "gone once the current event is done";
}

// Watched by its events, not by asking over and over; one that went before it was watched is
// caught by the one check after the watch is set.
TEST_F(X11Layer, TheHostWatchReportsEachHostOnceAlsoOneGoneBeforeItWasWatched) {
  std::vector<int32_t> gone;
  // The second argument of Watch is the number handed back when that host goes; 42, 43 and 44 only
  // tell the reports apart.
  tk::x11::HostWatch watch(connection(), [&](int32_t child) { gone.push_back(child); });
  XWindowId early = x().CreateWindow(QRect(0, 0, 10, 10), "early", 0);
  // DestroyWindow waits for the server, so the window is certainly gone before Watch is called and
  // no event about it can follow.
  x().DestroyWindow(early);
  watch.Watch(early, 42);
  EXPECT_TRUE(gone.empty()) << "reported inside the call";
  EXPECT_TRUE(ProcessUntil([&] { return !gone.empty(); }, 1000));
  EXPECT_EQ(gone, std::vector<int32_t>{42});

  XWindowId late = x().CreateWindow(QRect(0, 0, 10, 10), "late", 0);
  XWindowId kept = x().CreateWindow(QRect(20, 0, 10, 10), "kept", 0);
  watch.Watch(late, 43);
  watch.Watch(kept, 44);
  // Meant to run out of time: both hosts still exist, so nothing may be reported.
  EXPECT_FALSE(ProcessUntil([&] { return gone.size() > 1; }, 300));
  x().DestroyWindow(late);
  EXPECT_TRUE(ProcessUntil([&] { return gone.size() > 1; }, 1000));
  // Again meant to run out: no second report for the destroyed host and none for the one that was
  // kept.
  EXPECT_FALSE(ProcessUntil([&] { return gone.size() > 2; }, 300));
  EXPECT_EQ(gone, (std::vector<int32_t>{42, 43}));
}

// A window that its first Resize moves over the screen (the slideshow's first tick) is first
// mapped there, never at its load size: nothing shows a frame of it anywhere else.
TEST_F(X11Layer, AShownWindowIsFirstMappedWhereItsFirstResizePutIt) {
  struct Covering : Slideshow {
    using Slideshow::Slideshow;
    void Form_Resize() override {
      // Keeps the base form's count going before the move.
      Slideshow::Form_Resize();
      Move(0, 0, Rt().ScreenWidth(), Rt().ScreenHeight());
    }
  } ours(*rt_);
  ours.Load();
  // By way of uint32_t, because a negative handle cast straight to the 64-bit id would have its
  // upper half filled with ones.
  auto self = static_cast<XWindowId>(static_cast<uint32_t>(ours.hWnd()));
  _XDisplay* d = x().display();
  // Event masks are kept per client, so this selection does not disturb the one the backend has on
  // the same window.
  XSelectInput(d, self, StructureNotifyMask);
  auto before = x().Info(self);  // after the selection, so no change goes unseen
  ASSERT_TRUE(before);
  ASSERT_FALSE(before->mapped);
  // The geometry the server had given the window when it was mapped.
  QRect placed = before->rect;
  rt_->Guard([&] { ours.Show(); });
  ASSERT_TRUE(ProcessUntil([&] { return x().Info(self) && x().Info(self)->mapped; }, 5000));
  bool mapped = false;
  // Goes through the events in the order the server made them and stops at MapNotify. The last
  // ConfigureNotify before it gives the geometry at the moment of mapping; a later one must not
  // count, or a window mapped first and moved afterwards would pass.
  while (XPending(d) && !mapped) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ConfigureNotify)
      placed = QRect(e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height);
    mapped = e.type == MapNotify;
  }
  EXPECT_TRUE(mapped);
  EXPECT_EQ(placed, QRect(0, 0, 800, 600)) << "mapped before its first tick placed it";
}

TEST_F(X11Layer, TheCursorIsBlankWhileTheCountIsBelowZero) {
  // Over our own window, and over Qt's once Qt is there.
  Slideshow ours(*rt_);
  ours.Show();
  auto self = static_cast<XWindowId>(ours.hWnd());
  ASSERT_TRUE(ProcessUntil([&] { return x().Info(self) && x().Info(self)->mapped; }, 5000));
  x().MovePointer(10, 10);
  EXPECT_FALSE(x().CursorIsBlank());
  // ShowCursor(0) lowers the count and ShowCursor(1) raises it, both returning the new value. The
  // test walks it through 0, -1, -2, -1, 0, 1; the cursor is hidden at the negative values.
  EXPECT_EQ(os().ShowCursor(0), -1);
  EXPECT_TRUE(ProcessUntil([&] { return x().CursorIsBlank(); }, 5000));
  // Qt is made while the count is already -1, so it has to take over the hidden state and not only
  // later changes.
  MakeQt();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  EXPECT_EQ(os().ShowCursor(0), -2);
  EXPECT_EQ(os().ShowCursor(1), -1);
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(os().ShowCursor(1), 0);
  // Qt keeps override cursors on a stack. Had the step to -2 pushed a second one, removing one at
  // 0 would leave the other and this would not be null.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(os().ShowCursor(1), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(ProcessUntil([&] { return !x().CursorIsBlank(); }, 5000));
}

TEST_F(X11Layer, TheShellOpensOnlyWebAddressesWithTheVerbOpen) {
  MakeQt();
  UrlSink sink;
  // With handlers in place the addresses end up in the sink and start no browser. The file and
  // javascript schemes are there too, so that an address which should have been refused would show
  // up in the list.
  QDesktopServices::setUrlHandler("http", &sink, "Open");
  QDesktopServices::setUrlHandler("https", &sink, "Open");
  QDesktopServices::setUrlHandler("file", &sink, "Open");
  QDesktopServices::setUrlHandler("javascript", &sink, "Open");
  struct Row {
    const char* verb;
    const char* file;
    int32_t result;
  };
  // As in Windows, a result above 32 means success. The verb is compared without regard to case
  // and checked as well as the address: a web address with another verb gives 31, while anything
  // that is no complete http or https address gives 2, including one without a host or with a
  // space in it.
  const Row rows[] = {
      {"open", "http://www.tavrinesavers.example/main/qev000.html", 33},
      {"OPEN", "https://example.org/a?b=c", 33},
      {"open", "file:///bin/sh", 2},
      {"open", "/bin/sh", 2},
      {"open", "javascript:alert(1)", 2},
      {"open", "http://", 2},
      {"open", "http://exa mple.org/", 2},
      {"open", "", 2},
      {"open", nullptr, 2},
      {"edit", "http://example.org/", 31},
      {"runas", "http://example.org/", 31},
  };
  for (const Row& row : rows)
    EXPECT_EQ(os().ShellExecuteA(0, row.verb, row.file, nullptr, nullptr, 5), row.result)
        << row.verb << " " << (row.file ? row.file : "(null)");
  EXPECT_EQ(sink.opened,
            (std::vector<std::string>{"http://www.tavrinesavers.example/main/qev000.html",
                                      "https://example.org/a?b=c"}));
  // The handlers are registered for the whole process and point to the local sink, so they are
  // removed before it goes out of scope.
  for (const char* scheme : {"http", "https", "file", "javascript"})
    QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
}  // namespace lumenfield::e2e

#include "x11_os_test.moc"
