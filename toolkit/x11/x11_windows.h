#pragma once
// Questions about windows of the display, any client's: existence, size, names, the top level.

#include <optional>
#include <string>
#include <string_view>

struct _XDisplay;

namespace tk::x11 {

using XWindowId = unsigned long;

struct XWindowState {
  int width = 0;
  int height = 0;
  long ourEventMask = 0;  // the events this connection has asked for on the window
};

// Null when the window does not exist (or there is no display).
std::optional<XWindowState> QueryWindow(_XDisplay* display, XWindowId window);
bool WindowExists(_XDisplay* display, XWindowId window);

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME, as bytes.
std::optional<std::string> WindowName(_XDisplay* display, XWindowId window);

// The top-level windows, as a user sees them: the children of the root window or, where a
// window manager has framed them, the client window inside each frame (the one carrying
// WM_STATE). The first whose title is `name` (and, when given, whose WM_CLASS class is
// `className`); 0 when none.
XWindowId FindTopLevel(_XDisplay* display, const char* className, std::string_view name);

}  // namespace tk::x11
