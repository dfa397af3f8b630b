#pragma once
// X errors from calls on windows that may be gone: trapped and dropped, never reported.

struct _XDisplay;

namespace tk::x11 {

// While one lives, Xlib errors on its display are recorded instead of reaching any handler.
// Construction and Failed() flush and wait for the server, so every earlier request has been
// answered; the trap is for the user-interface thread only and may nest.
class XErrorTrap {
 public:
  explicit XErrorTrap(_XDisplay* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Whether any request made since the trap was set has failed.
  bool Failed();

 private:
  _XDisplay* display_;
  bool outerFailed_;
};

// Outside a trap, errors about windows that no longer exist (a host that destroyed its preview
// window, and with it ours) are expected and dropped; any other error is printed to stderr
// and dropped too, as Xlib's default handler would end the process.
void InstallQuietErrorHandler();

}  // namespace tk::x11
