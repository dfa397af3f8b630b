#include "toolkit/x11/embedding.h"

#include <algorithm>

#include "toolkit/form.h"
#include "toolkit/x11/x11_errors.h"
#include "toolkit/x11/x11_form_peer.h"
#include "toolkit/x11/x11_platform.h"
#include "toolkit/x11/x11_windows.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None  // X's 0L, in the way of BorderStyle::None

namespace tk::x11 {

namespace {

// The style words our windows start with: a frameless window is a popup, any other an
// overlapped window with caption, system menu and sizing border.
constexpr int32_t kPopupStyle = static_cast<int32_t>(0x86000000u);
constexpr int32_t kOverlappedStyle = 0x16CF0000;
constexpr int32_t kHwndBottom = 1;

Window ToWindow(int32_t handle) { return static_cast<Window>(static_cast<uint32_t>(handle)); }

}  // namespace

Embedding::Embedding(X11Platform& platform)
    : platform_(platform), watch_(platform.connection(), [this](int32_t child) {
        if (X11FormPeer* peer = platform_.PeerOf(ToWindow(child))) peer->Events().Destroyed();
      }) {}

int32_t Embedding::GetClientRect(int32_t hWnd, RECT32& rect) {
  if (X11FormPeer* peer = platform_.PeerOf(ToWindow(hWnd))) {
    rect = {0, 0, peer->Placement().width, peer->Placement().height};
    return 1;
  }
  auto window = QueryWindow(platform_.connection().display(), ToWindow(hWnd));
  if (!window) return 0;
  rect = {0, 0, window->width, window->height};
  return 1;
}

int32_t Embedding::GetWindowLongA(int32_t hWnd, int32_t index) {
  if (index == kGwlStyle) {
    if (auto it = styles_.find(hWnd); it != styles_.end()) return it->second;
    if (Form* form = rt_ && hWnd ? rt_->FormByHandle(hWnd) : nullptr)
      return styles_[hWnd] = form->Border() == BorderStyle::None ? kPopupStyle : kOverlappedStyle;
    return 0;
  }
  if (index == kGwlHwndParent) {
    auto it = owners_.find(hWnd);
    return it == owners_.end() ? 0 : it->second;
  }
  return 0;
}

int32_t Embedding::SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) {
  int32_t old = GetWindowLongA(hWnd, index);
  Display* display = platform_.connection().display();
  if (index == kGwlStyle) {
    styles_[hWnd] = newLong;
    bool child = (newLong & kWsChild) != 0;
    if (child != ((old & kWsChild) != 0)) {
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
    owners_[hWnd] = newLong;
    XErrorTrap trap(display);
    if (newLong != 0)
      XSetTransientForHint(display, ToWindow(hWnd), ToWindow(newLong));
    else
      XDeleteProperty(display, ToWindow(hWnd), XInternAtom(display, "WM_TRANSIENT_FOR", False));
    return old;
  }
  return 0;
}

int32_t Embedding::SetParent(int32_t hWndChild, int32_t hWndNewParent) {
  Display* display = platform_.connection().display();
  auto oldIt = parents_.find(hWndChild);
  Window root = DefaultRootWindow(display);
  int32_t oldAnswer = oldIt != parents_.end() ? oldIt->second : static_cast<int32_t>(root);
  X11FormPeer* peer = platform_.PeerOf(ToWindow(hWndChild));
  bool toRoot = hWndNewParent == 0;
  if (!toRoot && !WindowExists(display, ToWindow(hWndNewParent))) {
    // Left where it is; the toolkit unloads a window of ours whose parent names no window.
    if (peer) {
      watch_.Forget(hWndChild);
      parents_.erase(hWndChild);
    }
    return 0;
  }
  int x = 0, y = 0;
  if (peer) x = peer->Placement().x, y = peer->Placement().y;
  XErrorTrap trap(display);
  XReparentWindow(display, ToWindow(hWndChild), toRoot ? root : ToWindow(hWndNewParent), x, y);
  if (trap.Failed()) return 0;
  if (toRoot)
    parents_.erase(hWndChild);
  else
    parents_[hWndChild] = hWndNewParent;
  if (peer) {
    peer->SetEmbedded(!toRoot);
    if (toRoot)
      watch_.Forget(hWndChild);
    else
      watch_.Watch(ToWindow(hWndNewParent), hWndChild);
  }
  return oldAnswer;
}

int32_t Embedding::SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y,
                                int32_t cx, int32_t cy, int32_t flags) {
  bool move = !(flags & kSwpNoMove), size = !(flags & kSwpNoSize);
  bool zOrder = !(flags & kSwpNoZOrder), activate = !(flags & kSwpNoActivate);
  bool show = (flags & kSwpShowWindow) != 0, hide = (flags & kSwpHideWindow) != 0;
  cx = std::max(cx, 0), cy = std::max(cy, 0);
  Display* display = platform_.connection().display();
  Window window = ToWindow(hWnd);

  if (X11FormPeer* peer = platform_.PeerOf(window)) {
    // The model learns the new place at once: the size change is the window's Resize, which
    // has to come before the call returns (it starts the slideshow in a preview). Its
    // handlers may unload the window: the peer is looked up again after each report.
    if (move || size) peer->PlaceFromOutside({x, y, cx, cy}, move, size);
    peer = platform_.PeerOf(window);
    if (!peer) return 1;
    if (zOrder) {
      if (hWndInsertAfter == kHwndBottom)
        XLowerWindow(display, window);
      else
        XRaiseWindow(display, window);
    }
    if (hide) peer->HideFromOutside();
    if (show) peer->ShowFromOutside(activate);
    return 1;
  }

  XErrorTrap trap(display);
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

}  // namespace tk::x11
