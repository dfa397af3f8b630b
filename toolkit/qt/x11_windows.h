#pragma once
// Questions about windows of the display, any client's: existence, size, names, the top level.

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace tk::qt {

// The window's size when it exists.
std::optional<XWindowAttributes> WindowAttributes(Display* display, Window window);
bool WindowExists(Display* display, Window window);

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME, as bytes.
std::optional<std::string> WindowName(Display* display, Window window);

// The top-level windows, as a user sees them: the children of the root window or, where a
// window manager has framed them, the client window inside each frame (the one carrying
// WM_STATE). The first whose title is `name` (and, when given, whose WM_CLASS class is
// `className`); 0 when none.
Window FindTopLevel(Display* display, const char* className, std::string_view name);

}  // namespace tk::qt
