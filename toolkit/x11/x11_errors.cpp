#include "toolkit/x11/x11_errors.h"

#include <cstdio>
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace tk::x11 {

namespace {

int trapDepth = 0;
bool trapped = false;
XErrorHandler handlerBeforeTraps = nullptr;

int RecordError(Display*, XErrorEvent*) {
  trapped = true;
  return 0;
}

int QuietHandler(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) return 0;
  char text[256] = {};
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "lumenfield: X error %d (%s), request %d.%d\n", e->error_code, text,
               e->request_code, e->minor_code);
  return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), outerFailed_(trapped) {
  // What went wrong before the trap is not ours to see.
  XSync(display_, False);
  trapped = false;
  if (trapDepth++ == 0) handlerBeforeTraps = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  if (--trapDepth == 0) {
    XSetErrorHandler(handlerBeforeTraps);
    trapped = false;
  } else {
    trapped = outerFailed_ || trapped;  // the enclosing trap sees what failed in this one
  }
}

bool XErrorTrap::Failed() {
  XSync(display_, False);
  return trapped;
}

void InstallQuietErrorHandler() { XSetErrorHandler(QuietHandler); }

}  // namespace tk::x11
