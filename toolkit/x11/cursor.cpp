/*
 * Turns a show/hide counter into X cursor settings on the registered windows. Show touches them
 * only when the count crosses between 0 and -1, and Add brings a late window into line.
 */
#include "toolkit/x11/cursor.h"

#include <algorithm>
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>

namespace tk::x11 {

CursorCount::CursorCount(Connection& connection) : connection_(connection) {}

CursorCount::~CursorCount() {
  if (blank_) XFreeCursor(connection_.display(), blank_);
}

int32_t CursorCount::Show(int32_t show) {
  bool wasHidden = Hidden();
  // From 0, two hides give -2, so it takes two shows to bring the cursor back.
  count_ += show ? 1 : -1;
  if (Hidden() != wasHidden) {
    for (XWindowId w : windows_) Apply(w);
    if (onChange) onChange(Hidden());
  }
  return count_;
}

void CursorCount::Add(XWindowId window) {
  windows_.push_back(window);
  if (Hidden()) Apply(window);
}

void CursorCount::Remove(XWindowId window) { std::erase(windows_, window); }

void CursorCount::Apply(XWindowId window) {
  Display* d = connection_.display();
  if (!Hidden()) {
    // The window takes its parent's cursor again.
    XUndefineCursor(d, window);
    return;
  }
  if (!blank_) {
    // A 1 x 1 cursor whose only pixel is masked out.
    char nothing = 0;
    Pixmap empty = XCreateBitmapFromData(d, DefaultRootWindow(d), &nothing, 1, 1);
    XColor black{};
    blank_ = XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0);
    // The cursor outlives its pixmap, so it is kept for reuse.
    XFreePixmap(d, empty);
  }
  XDefineCursor(d, window, blank_);
}

}  // namespace tk::x11
