/*
 * Looks at the root window through a connection of its own, so it sees what is on the screen
 * whichever client drew it. Both looking methods fetch pixels with XGetImage and treat a failed
 * fetch as nothing shown.
 */
#include "bench/against_feh/screen_watch.h"

#include <stdexcept>
// X last: its macros clash with the standard library's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lumenfield::bench {

namespace {
// Xlib's default handler would end the process; with this one a failed XGetImage just returns
// null. The handler holds for the whole process, not for one connection.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

ScreenWatch::ScreenWatch(const std::string& displayName) {
  display_ = XOpenDisplay(displayName.c_str());
  if (!display_) throw std::runtime_error("cannot open display " + displayName);
  XSetErrorHandler(IgnoreErrors);
}

ScreenWatch::~ScreenWatch() {
  if (display_) XCloseDisplay(display_);
}

bool ScreenWatch::PictureInRow(int y, int x0, int x1) {
  XImage* row = XGetImage(display_, DefaultRootWindow(display_), x0, y,
                          static_cast<unsigned>(x1 - x0), 1, AllPlanes, ZPixmap);
  if (!row) return false;
  int lit = 0;
  for (int x = 0; x < x1 - x0; ++x) {
    unsigned long p = XGetPixel(row, x, 0);
    if (((p >> 16) & 0xFF) > 24 || ((p >> 8) & 0xFF) > 24 || (p & 0xFF) > 24) ++lit;
  }
  XDestroyImage(row);
  // More than half must be lit: 481 pixels of a 960-pixel row.
  return lit * 2 > x1 - x0;
}

uint64_t ScreenWatch::Fingerprint(const Rect& area) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (!image) return 0;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      // Keeps the 24 colour bits only.
      hash ^= XGetPixel(image, x, y) & 0xFFFFFF;
      hash *= 1099511628211ull;
    }
  XDestroyImage(image);
  return hash;
}

unsigned long ScreenWatch::CreateHost(const Rect& rect) {
  Window root = DefaultRootWindow(display_);
  Window w = XCreateSimpleWindow(display_, root, rect.x, rect.y, static_cast<unsigned>(rect.width),
                                 static_cast<unsigned>(rect.height), 0, 0, 0);
  XStoreName(display_, w, "preview host");
  XMapWindow(display_, w);
  // Makes sure the server has the window before another client is given its id.
  XSync(display_, False);
  return w;
}

}  // namespace lumenfield::bench
