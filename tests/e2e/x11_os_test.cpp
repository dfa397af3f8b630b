// The X11 layer of the Qt backend inside a test process, on a display of the test's own:
// foreign windows, handles that name no window, top-level windows behind a window manager's
// frames, the cursor and the shell call.
#include "toolkit/qt/x11_os.h"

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
#include "toolkit/qt/qt_platform.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/qt/x11_windows.h"
#include "toolkit/runtime.h"

namespace lumenfield::e2e {
namespace {

// Far above every client's resource ids on a display with a few clients.
constexpr int32_t kNoWindow = 1073741000;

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
  void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

class X11Layer : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = std::make_unique<XvfbServer>(800, 600);
    qputenv("DISPLAY", xvfb_->DisplayName().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
    app_ = std::make_unique<QApplication>(argc_, argv_);
    x_ = std::make_unique<XSession>(xvfb_->DisplayName());
    platform_ = std::make_unique<tk::qt::QtPlatform>();
    rt_ = std::make_unique<tk::Runtime>(*platform_, store_, random_, os_, tk::AppInfo{}, "");
    platform_->Attach(*rt_);
    os_.Attach(*rt_);
  }
  void TearDown() override {
    rt_.reset();
    platform_.reset();
    x_.reset();
    app_.reset();
    xvfb_.reset();
  }
  // Runs Qt's event loop until the condition holds or the time is up.
  static bool ProcessUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > timeoutMs) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  XSession& x() { return *x_; }
  tk::qt::X11Os os_;

 private:
  int argc_ = 1;
  char name_[8] = "x11test";
  char* argv_[2] = {name_, nullptr};
  QTemporaryDir runtimeDir_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<XSession> x_;
  std::unique_ptr<tk::qt::QtPlatform> platform_;
  tk::qt::QtSettingsStore store_{"/nonexistent"};
  tk::qt::QtRandom random_;

 protected:
  std::unique_ptr<tk::Runtime> rt_;
};

TEST_F(X11Layer, AHandleThatNamesNoWindowChangesNothingAndFailsQuietly) {
  tk::RECT32 rect{1, 2, 3, 4};
  EXPECT_EQ(os_.GetClientRect(kNoWindow, rect), 0);
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(os_.GetWindowLongA(kNoWindow, tk::kGwlStyle), 0);
  os_.SetWindowLongA(kNoWindow, tk::kGwlStyle, tk::kWsChild);
  os_.SetWindowLongA(kNoWindow, tk::kGwlHwndParent, 42);
  EXPECT_EQ(os_.SetParent(kNoWindow, static_cast<int32_t>(x().Root())), 0);
  EXPECT_EQ(os_.SetWindowPos(kNoWindow, 0, 0, 0, 10, 10, 0x54), 0);
  EXPECT_EQ(os_.FindWindowA(nullptr, "no such window"), 0);
  EXPECT_EQ(os_.FindWindowA(nullptr, nullptr), 0);
}

TEST_F(X11Layer, ForeignWindowsAreMeasuredReparentedPlacedAndHinted) {
  XWindowId host = x().CreateWindow(QRect(50, 40, 320, 240), "host", 0x202020);
  XWindowId child = x().CreateWindow(QRect(0, 0, 30, 20), "child", 0xFFFFFF);
  tk::RECT32 rect;
  EXPECT_EQ(os_.GetClientRect(static_cast<int32_t>(host), rect), 1);
  EXPECT_EQ(rect.right, 320);
  EXPECT_EQ(rect.bottom, 240);

  auto c = static_cast<int32_t>(child), h = static_cast<int32_t>(host);
  os_.SetWindowLongA(c, tk::kGwlStyle, tk::kWsChild);
  os_.SetWindowLongA(c, tk::kGwlHwndParent, h);
  EXPECT_NE(os_.SetParent(c, h), 0);
  EXPECT_EQ(os_.SetWindowPos(c, 0, 5, 6, 100, 50, 0x54), 1);
  auto info = x().Info(child);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->parent, host);
  EXPECT_EQ(info->rect, QRect(55, 46, 100, 50));
  EXPECT_TRUE(info->overrideRedirect);
  EXPECT_EQ(info->transientFor, host);
  EXPECT_TRUE(info->mapped);

  constexpr int32_t kNoMoveNoSizeHide = 0x0001 | 0x0002 | 0x0080;
  EXPECT_EQ(os_.SetWindowPos(c, 0, 0, 0, 0, 0, kNoMoveNoSizeHide), 1);
  info = x().Info(child);
  EXPECT_EQ(info->rect, QRect(55, 46, 100, 50));
  EXPECT_FALSE(info->mapped);
}

TEST_F(X11Layer, TopLevelWindowsAreFoundByTitleAlsoInsideAWindowManagersFrame) {
  XWindowId plain = x().CreateWindow(QRect(0, 0, 40, 40), "plain", 0);
  XWindowId client = x().CreateWindow(QRect(100, 0, 40, 40), "framed", 0);
  x().Frame(client);
  XWindowId host = x().CreateWindow(QRect(200, 0, 40, 40), "host", 0);
  XWindowId inner = x().CreateWindow(QRect(0, 0, 10, 10), "inner", 0);
  os_.SetParent(static_cast<int32_t>(inner), static_cast<int32_t>(host));

  EXPECT_EQ(os_.FindWindowA(nullptr, "plain"), static_cast<int32_t>(plain));
  EXPECT_EQ(os_.FindWindowA(nullptr, "framed"), static_cast<int32_t>(client));
  EXPECT_EQ(os_.FindWindowA(nullptr, "inner"), 0) << "a child window is no top-level window";
  EXPECT_EQ(os_.FindWindowA(nullptr, "plai"), 0);

  // Ours count too, shown or not, until they are embedded.
  Slideshow ours(*rt_);
  ours.SetCaption("TavrineSaver16/S");
  EXPECT_EQ(os_.FindWindowA(nullptr, "TavrineSaver16/S"), ours.hWnd());
  os_.SetParent(ours.hWnd(), static_cast<int32_t>(host));
  EXPECT_EQ(os_.FindWindowA(nullptr, "TavrineSaver16/S"), 0);
}

TEST_F(X11Layer, OurWindowEmbeddedLearnsItsSizeAtOnceAndGoesWithItsHost) {
  XWindowId host = x().CreateWindow(QRect(50, 40, 320, 240), "host", 0x202020);
  Slideshow ours(*rt_);
  ours.Load();
  int32_t self = ours.hWnd(), h = static_cast<int32_t>(host);
  EXPECT_EQ(os_.GetWindowLongA(self, tk::kGwlStyle), static_cast<int32_t>(0x86000000u));
  os_.SetWindowLongA(self, tk::kGwlStyle, os_.GetWindowLongA(self, tk::kGwlStyle) | tk::kWsChild);
  os_.SetParent(self, h);
  os_.SetWindowLongA(self, tk::kGwlHwndParent, h);
  tk::RECT32 client;
  os_.GetClientRect(h, client);
  os_.SetWindowPos(self, 0, 0, 0, client.right, client.bottom, 0x54);
  // Inside the call: the new size and the show, with their one Resize.
  EXPECT_EQ(ours.resizes, 1);
  EXPECT_EQ(ours.Width(), 320 * 15);
  EXPECT_EQ(ours.Height(), 240 * 15);
  EXPECT_TRUE(ours.IsVisible());

  ASSERT_TRUE(ProcessUntil(
      [&] {
        auto info = x().Info(static_cast<XWindowId>(self));
        return info && info->mapped && info->parent == host;
      },
      5000));
  EXPECT_EQ(x().Info(static_cast<XWindowId>(self))->rect, QRect(50, 40, 320, 240));
  EXPECT_EQ(ours.resizes, 1) << "Qt's echo of the placing raised another Resize";

  x().DestroyWindow(host);
  EXPECT_TRUE(ProcessUntil([&] { return !ours.IsLoaded(); }, 1000));
}

// The rule is the toolkit's (every backend gets it); this backend has to tell it the parent
// is no window.
TEST_F(X11Layer, OurWindowGivenAParentThatIsNoWindowGoesAsIfItsHostHadGone) {
  Slideshow ours(*rt_);
  ours.Load();
  int32_t self = ours.hWnd();
  EXPECT_EQ(os_.IsWindow(kNoWindow), 0);
  EXPECT_NE(os_.IsWindow(self), 0);
  tk::OsCalls& os = rt_->Os();
  rt_->Guard([&] {
    os.SetWindowLongA(self, tk::kGwlStyle, os.GetWindowLongA(self, tk::kGwlStyle) | tk::kWsChild);
    EXPECT_EQ(os.SetParent(self, kNoWindow), 0);
    EXPECT_TRUE(ours.IsLoaded()) << "the embedding's remaining steps still find the window";
  });
  EXPECT_FALSE(ours.IsLoaded()) << "gone once the current event is done";
}

TEST_F(X11Layer, TheCursorIsBlankWhileTheCountIsBelowZero) {
  EXPECT_EQ(os_.ShowCursor(0), -1);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  EXPECT_EQ(os_.ShowCursor(0), -2);
  EXPECT_EQ(os_.ShowCursor(1), -1);
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(os_.ShowCursor(1), 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(os_.ShowCursor(1), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(X11Layer, TheShellOpensOnlyWebAddressesWithTheVerbOpen) {
  UrlSink sink;
  QDesktopServices::setUrlHandler("http", &sink, "Open");
  QDesktopServices::setUrlHandler("https", &sink, "Open");
  QDesktopServices::setUrlHandler("file", &sink, "Open");
  QDesktopServices::setUrlHandler("javascript", &sink, "Open");
  struct Row {
    const char* verb;
    const char* file;
    int32_t result;
  };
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
    EXPECT_EQ(os_.ShellExecuteA(0, row.verb, row.file, nullptr, nullptr, 5), row.result)
        << row.verb << " " << (row.file ? row.file : "(null)");
  EXPECT_EQ(sink.opened,
            (std::vector<std::string>{"http://www.tavrinesavers.example/main/qev000.html",
                                      "https://example.org/a?b=c"}));
  for (const char* scheme : {"http", "https", "file", "javascript"})
    QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
}  // namespace lumenfield::e2e

#include "x11_os_test.moc"
