#include "toolkit/qt/x11_os.h"

#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "toolkit/form.h"
#include "toolkit/qt/form_peer.h"
#include "toolkit/qt/x11_errors.h"
#include "toolkit/qt/x11_host_watch.h"
#include "toolkit/qt/x11_windows.h"
// Xlib last: its macros (None, Bool, Status ...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None  // X's 0L, in the way of BorderStyle::None

namespace tk::qt {

namespace {

// The style words our windows start with: a frameless window is a popup, any other an
// overlapped window with caption, system menu and sizing border.
constexpr int32_t kPopupStyle = static_cast<int32_t>(0x86000000u);
constexpr int32_t kOverlappedStyle = 0x16CF0000;

constexpr int32_t kHwndBottom = 1;

// ShellExecute's answers: above 32 is success.
constexpr int32_t kShellDone = 33;
constexpr int32_t kShellFileNotFound = 2;
constexpr int32_t kShellNoAssociation = 31;

Window ToWindow(int32_t handle) { return static_cast<Window>(static_cast<uint32_t>(handle)); }

// Qt on X11 shares its Xlib connection: our requests and Qt's then reach the server in the
// order they were made. Without it (another Qt platform) there is no display to talk to.
Display* QtDisplay() {
  if (!qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

int ToQtPixels(int32_t devicePixels, qreal ratio) {
  return static_cast<int>(std::lround(devicePixels / ratio));
}

}  // namespace

struct X11Os::State {
  std::map<int32_t, int32_t> styles;          // emulated style word per window
  std::map<int32_t, int32_t> owners;          // window -> owner (transient-for)
  std::map<int32_t, int32_t> parents;         // window -> parent given by SetParent
  std::map<Window, QPointer<QWindow>> hosts;  // parents wrapped for Qt, kept for the process
  QPointer<HostWatch> watch;
};

namespace {

// One of our loaded windows, and its widget when Qt has one for the handle.
struct Own {
  Form* form;
  QWidget* widget;
};

std::optional<Own> FindOwn(Runtime* rt, int32_t handle) {
  if (!rt || handle == 0) return std::nullopt;
  Form* form = rt->FormByHandle(handle);
  if (!form) return std::nullopt;
  QWidget* widget = qApp ? QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle))) : nullptr;
  return Own{form, widget};
}

}  // namespace

X11Os::X11Os() : state_(std::make_unique<State>()) { SilenceGoneWindowErrors(); }

X11Os::~X11Os() = default;

int32_t X11Os::GetClientRect(int32_t hWnd, RECT32& rect) {
  if (auto own = FindOwn(rt_, hWnd); own && own->widget) {
    qreal ratio = own->widget->devicePixelRatioF();
    rect = {0, 0, static_cast<int32_t>(std::lround(own->widget->width() * ratio)),
            static_cast<int32_t>(std::lround(own->widget->height() * ratio))};
    return 1;
  }
  auto window = QueryWindow(QtDisplay(), ToWindow(hWnd));
  if (!window) return 0;
  rect = {0, 0, window->width, window->height};
  return 1;
}

int32_t X11Os::GetWindowLongA(int32_t hWnd, int32_t index) {
  if (index == kGwlStyle) {
    if (auto it = state_->styles.find(hWnd); it != state_->styles.end()) return it->second;
    if (auto own = FindOwn(rt_, hWnd))
      return state_->styles[hWnd] =
                 own->form->Border() == BorderStyle::None ? kPopupStyle : kOverlappedStyle;
    return 0;
  }
  if (index == kGwlHwndParent) {
    auto it = state_->owners.find(hWnd);
    return it == state_->owners.end() ? 0 : it->second;
  }
  return 0;
}

int32_t X11Os::SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) {
  int32_t old = GetWindowLongA(hWnd, index);
  Display* display = QtDisplay();
  if (index == kGwlStyle) {
    state_->styles[hWnd] = newLong;
    bool child = (newLong & kWsChild) != 0;
    if (display && child != ((old & kWsChild) != 0)) {
      // A child window is never the window manager's: should it stay on the root, it is not
      // framed or moved.
      XErrorTrap trap(display);
      XSetWindowAttributes attributes{};
      attributes.override_redirect = child ? True : False;
      XChangeWindowAttributes(display, ToWindow(hWnd), CWOverrideRedirect, &attributes);
    }
    return old;
  }
  if (index == kGwlHwndParent) {
    state_->owners[hWnd] = newLong;
    if (display) {
      XErrorTrap trap(display);
      if (newLong != 0)
        XSetTransientForHint(display, ToWindow(hWnd), ToWindow(newLong));
      else
        XDeleteProperty(display, ToWindow(hWnd), XInternAtom(display, "WM_TRANSIENT_FOR", False));
    }
    return old;
  }
  return 0;
}

int32_t X11Os::SetParent(int32_t hWndChild, int32_t hWndNewParent) {
  Display* display = QtDisplay();
  int32_t old = state_->parents.count(hWndChild) ? state_->parents[hWndChild] : 0;
  Window root = display ? DefaultRootWindow(display) : 0;
  int32_t oldAnswer = old != 0 ? old : static_cast<int32_t>(root);

  if (auto own = FindOwn(rt_, hWndChild)) {
    if (!state_->watch && qApp) {
      state_->watch = new HostWatch(
          [this](int32_t child) {
            Form* form = rt_ ? rt_->FormByHandle(child) : nullptr;
            if (QtFormPeer* peer = form ? QtPeerOf(*form) : nullptr) peer->Events().Destroyed();
          },
          [this](int32_t child) { return rt_ && rt_->FormByHandle(child); }, qApp);
    }
    SilenceGoneWindowErrors();  // our window may go with its host: Qt must not complain
    bool hostLive = hWndNewParent != 0 && WindowExists(display, ToWindow(hWndNewParent));
    if (!hostLive) {
      // Left where it is; the toolkit unloads a window whose parent names no window.
      if (state_->watch) state_->watch->Forget(hWndChild);
      state_->parents.erase(hWndChild);
      if (own->widget && own->widget->windowHandle() && own->widget->windowHandle()->parent())
        own->widget->windowHandle()->setParent(nullptr);
      return hWndNewParent == 0 ? oldAnswer : 0;
    }
    if (own->widget) {
      QWindow* window = own->widget->windowHandle();
      QPointer<QWindow>& host = state_->hosts[ToWindow(hWndNewParent)];
      if (!host) {
        auto parentOwn = FindOwn(rt_, hWndNewParent);
        host = parentOwn && parentOwn->widget ? parentOwn->widget->windowHandle()
                                              : QWindow::fromWinId(ToWindow(hWndNewParent));
      }
      // Through Qt, so that Qt knows the window is no longer top-level and keeps its geometry
      // relative to the host.
      if (window) window->setParent(host);
    }
    state_->parents[hWndChild] = hWndNewParent;
    if (state_->watch) state_->watch->Watch(display, ToWindow(hWndNewParent), hWndChild);
    return oldAnswer;
  }

  if (!display) return 0;
  XErrorTrap trap(display);
  XReparentWindow(display, ToWindow(hWndChild), hWndNewParent != 0 ? ToWindow(hWndNewParent) : root,
                  0, 0);
  if (trap.Failed()) return 0;
  state_->parents[hWndChild] = hWndNewParent;
  return oldAnswer;
}

int32_t X11Os::SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y, int32_t cx,
                            int32_t cy, int32_t flags) {
  bool move = !(flags & kSwpNoMove), size = !(flags & kSwpNoSize);
  bool zOrder = !(flags & kSwpNoZOrder), activate = !(flags & kSwpNoActivate);
  bool show = (flags & kSwpShowWindow) != 0, hide = (flags & kSwpHideWindow) != 0;
  cx = std::max(cx, 0), cy = std::max(cy, 0);

  if (auto own = FindOwn(rt_, hWnd)) {
    QWidget* widget = own->widget;
    QtFormPeer* peer = QtPeerOf(*own->form);
    if (!widget || !peer) return 0;
    if (move || size) {
      qreal ratio = widget->devicePixelRatioF();
      QRect rect = widget->geometry();
      if (move) rect.moveTo(ToQtPixels(x, ratio), ToQtPixels(y, ratio));
      if (size) rect.setSize(QSize(ToQtPixels(cx, ratio), ToQtPixels(cy, ratio)));
      peer->PlaceFromOutside(rect);
    }
    // The model learns the new place at once: the size change is the window's Resize, which
    // has to come before the call returns (it starts the slideshow in a preview).
    peer->Events().Placed(ToPixelRect(widget->geometry()));
    // A handler may have unloaded the window meanwhile.
    own = FindOwn(rt_, hWnd);
    if (!own || !own->widget) return 1;
    widget = own->widget;
    if (widget && zOrder) {
      if (hWndInsertAfter == kHwndBottom)
        widget->lower();
      else
        widget->raise();
    }
    if (widget && show) {
      widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
      widget->show();
      if (activate) widget->activateWindow();
    }
    if (widget && hide) widget->hide();
    if (QtFormPeer* now = show ? QtPeerOf(*own->form) : nullptr)
      now->Events().Placed(ToPixelRect(widget->geometry()), true);
    return 1;
  }

  Display* display = QtDisplay();
  if (!display) return 0;
  XErrorTrap trap(display);
  Window window = ToWindow(hWnd);
  // X has no empty windows: the smallest is one pixel.
  unsigned width = static_cast<unsigned>(std::max(cx, 1)),
           height = static_cast<unsigned>(std::max(cy, 1));
  if (move && size)
    XMoveResizeWindow(display, window, x, y, width, height);
  else if (move)
    XMoveWindow(display, window, x, y);
  else if (size)
    XResizeWindow(display, window, width, height);
  if (zOrder) {
    if (hWndInsertAfter == kHwndBottom)
      XLowerWindow(display, window);
    else
      XRaiseWindow(display, window);
  }
  if (show) XMapWindow(display, window);
  if (hide) XUnmapWindow(display, window);
  return trap.Failed() ? 0 : 1;
}

int32_t X11Os::FindWindowA(const char* className, const char* windowName) {
  if (!windowName) return 0;
  if (Display* display = QtDisplay())
    return static_cast<int32_t>(FindTopLevel(display, className, windowName));
  // No window system to ask: our own top-level windows are all there is.
  if (!rt_ || className) return 0;
  for (Form* form : rt_->LoadedForms()) {
    int32_t handle = form->Peer() ? form->Peer()->Handle() : 0;
    if (handle != 0 && !state_->parents.count(handle) && form->Caption() == windowName)
      return handle;
  }
  return 0;
}

int32_t X11Os::ShowCursor(int32_t show) {
  bool wasHidden = cursorCount_ < 0;
  cursorCount_ += show ? 1 : -1;
  bool hidden = cursorCount_ < 0;
  // The application's override cursor covers every window of ours, also ones made later.
  if (qGuiApp && hidden != wasHidden) {
    if (hidden)
      QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else
      QGuiApplication::restoreOverrideCursor();
  }
  return cursorCount_;
}

int32_t X11Os::IsWindow(int32_t hWnd) {
  if (FindOwn(rt_, hWnd)) return 1;
  return hWnd != 0 && WindowExists(QtDisplay(), ToWindow(hWnd)) ? 1 : 0;
}

int32_t X11Os::ShellExecuteA(int32_t, const char* operation, const char* file, const char*,
                             const char*, int32_t) {
  // Only a web address, opened by the desktop's URL opener: nothing is run through a shell,
  // and no local file or program is ever started from here.
  if (operation && QByteArray(operation).toLower() != "open") return kShellNoAssociation;
  if (!file) return kShellFileNotFound;
  QUrl url(QString::fromLatin1(file), QUrl::StrictMode);
  bool web = url.isValid() &&
             (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
             !url.host().isEmpty();
  if (!web) return kShellFileNotFound;
  if (!qGuiApp) return kShellNoAssociation;
  return QDesktopServices::openUrl(url) ? kShellDone : kShellNoAssociation;
}

}  // namespace tk::qt
