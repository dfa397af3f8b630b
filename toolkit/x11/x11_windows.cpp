/*
 * Asks the X server about windows through synchronous Xlib calls and turns the replies into
 * optionals, vectors and plain values. FindTopLevel ties the helpers together: it walks each
 * screen's root children, steps from a frame to its client window, then compares title and class.
 * Buffers that Xlib allocates are released here, so callers get only copies. No state is kept
 * between calls.
 */
#include "toolkit/x11/x11_windows.h"

#include <deque>
#include <memory>
#include <vector>

#include "toolkit/x11/x11_errors.h"
// Xlib last: its macros would clash with anything included after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tk::x11 {

namespace {

struct XFreeDeleter {
  void operator()(void* p) const {
    if (p) XFree(p);
  }
};

std::optional<std::string> TextProperty(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so 4096 reads at most 16384 bytes; a longer value is cut
  // there, since the remainder reported in after is not fetched.
  int status = XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType,
                                  &format, &count, &after, &data);
  std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (status != Success || actualType == 0 || format != 8 || !data) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data), count);
}

bool HasProperty(Display* display, Window window, Atom property) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A zero length fetches no value bytes: the reply still gives the type, which stays 0 when the
  // property is absent.
  int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                  &actualType, &format, &count, &after, &data);
  if (data) XFree(data);
  return status == Success && actualType != 0;
}

std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  // XQueryTree lists children from bottom to top of the stacking order, and the searches keep that
  // order. With no children the pointer is null and the count 0, giving an empty vector.
  return std::vector<Window>(children, children + count);
}

// Below a window manager's frame, the client is the first window, breadth first, that carries
// WM_STATE. Without a window manager no window has it and the top-level window is the client.
Window ClientOf(Display* display, Window topLevel, Atom wmState) {
  if (HasProperty(display, topLevel, wmState)) return topLevel;
  std::deque<Window> queue;
  for (Window w : Children(display, topLevel)) queue.push_back(w);
  // Each step costs server round trips, so at most 256 descendants are examined before falling
  // back to topLevel.
  for (int visited = 0; !queue.empty() && visited < 256; ++visited) {
    Window w = queue.front();
    queue.pop_front();
    if (HasProperty(display, w, wmState)) return w;
    for (Window c : Children(display, w)) queue.push_back(c);
  }
  return topLevel;
}

bool HasClass(Display* display, Window window, const char* className) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  bool same = hint.res_class && std::string_view(hint.res_class) == className;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return same;
}

}  // namespace

std::optional<XWindowState> QueryWindow(Display* display, XWindowId window) {
  if (!display || window == 0) return std::nullopt;
  // Xlib's default error handler ends the process, so the trap must be in place before a request
  // that may name a dead window.
  XErrorTrap trap(display);
  XWindowAttributes attributes{};
  Status ok = XGetWindowAttributes(display, window, &attributes);
  if (!ok || trap.Failed()) return std::nullopt;
  return XWindowState{attributes.width, attributes.height, attributes.your_event_mask};
}

bool WindowExists(Display* display, XWindowId window) {
  return QueryWindow(display, window).has_value();
}

// Needs a non-null display and sets no trap of its own; FindTopLevel calls it under its trap.
std::optional<std::string> WindowName(Display* display, XWindowId window) {
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (auto name = TextProperty(display, window, netName, utf8)) return name;
  return TextProperty(display, window, XA_WM_NAME, AnyPropertyType);
}

XWindowId FindTopLevel(Display* display, const char* className, std::string_view name) {
  // A default-constructed view is refused, while "" goes on and matches an empty title.
  if (!display || !name.data()) return 0;
  // Windows come and go while we look: a vanished one just does not match.
  XErrorTrap trap(display);
  Atom wmState = XInternAtom(display, "WM_STATE", False);
  for (int s = 0; s < ScreenCount(display); ++s) {
    for (Window top : Children(display, RootWindow(display, s))) {
      Window client = ClientOf(display, top, wmState);
      auto title = WindowName(display, client);
      if (!title || *title != name) continue;
      if (className && !HasClass(display, client, className)) continue;
      return client;
    }
  }
  return 0;
}

}  // namespace tk::x11
