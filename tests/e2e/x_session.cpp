/*
 * Starts a private X server and gives the test a client on it that can act as another program, the
 * user or a window manager. XvfbServer launches Xvfb and learns its display name, which XSession
 * then opens. Methods that change something end in Flush, so the server has carried the request
 * out when they return, though the program under test may not have reacted yet. Windows can vanish
 * at any moment: X errors are ignored and queries return an empty result, while a missing server,
 * extension, key or image throws.
 */
#include "tests/e2e/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
// X last: its macros clash with Qt's and the standard library's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace lumenfield::e2e {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Xlib's default handler ends the process on an error such as BadWindow. With this one the failing
// call simply reports its failure to the caller. Xlib has a single handler for the whole process,
// not one per display.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::optional<std::string> TextProperty(Display* d, Window w, const char* property, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in units of four bytes, so at most 16384 bytes are read and a longer
  // value is cut.
  if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 4096, False, type, &actual,
                         &format, &count, &after, &data) != Success)
    return std::nullopt;
  std::optional<std::string> out;
  // A property that does not exist comes back with format 0 and gives no value, which lets Info
  // fall back to another property.
  if (data && format == 8) out = std::string(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return out;
}

long PidOf(Display* d, Window w) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  // Xlib hands out 32-bit property items as an array of long, even where long has 64 bits, so the
  // value is read through unsigned long.
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &actual, &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

}  // namespace

// Returns only when the server accepts connections, so the name can be used at once. Any failure
// throws, and since the destructor does not run after that, the child is cleaned up here.
XvfbServer::XvfbServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) Fail("pipe");
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    close(fds[0]);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::string fd = std::to_string(fds[1]);
    // With -displayfd the server picks a free display number itself and writes it to the given
    // descriptor, so tests running side by side do not collide. The pipe's write end stays open
    // across exec because pipe() does not set close-on-exec.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi", "96",
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when exec failed. _exit skips the exit handlers and the buffered output that
    // the child copied from the test process.
    _exit(127);
  }
  // Only the child may hold the write end now. If it dies, read then returns 0 and the loop stops
  // at once instead of waiting out the 20 seconds.
  close(fds[1]);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // Covers both a quiet 100 ms and an interrupted call; either way the deadline decides whether
    // to go on.
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    ssize_t n = read(fds[0], &c, 1);
    // The number ends with a newline, so "99\n" gives "99" and the name ":99".
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    Fail("Xvfb did not start");
  }
  name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  // SIGTERM lets Xvfb remove its lock file and socket. It gets 100 rounds of 20 ms, about two
  // seconds, before SIGKILL; waitpid collects the child in both cases so that no zombie stays
  // behind.
  kill(pid_, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

XSession::XSession(const std::string& displayName) {
  display_ = XOpenDisplay(displayName.c_str());
  if (!display_) Fail("cannot open display " + displayName);
  // Windows of the program come and go while the test looks at them.
  XSetErrorHandler(IgnoreErrors);
  int event, error, major, minor;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) Fail("no XTEST");
}

XSession::~XSession() {
  if (display_) XCloseDisplay(display_);
}

// XSync waits until the server has processed everything sent so far, where XFlush would only send
// it. False keeps events that have already arrived in the queue for tests that read them.
void XSession::Flush() { XSync(display_, False); }

XWindowId XSession::Root() const { return DefaultRootWindow(display_); }

QSize XSession::ScreenSize() const {
  return QSize(DisplayWidth(display_, DefaultScreen(display_)),
               DisplayHeight(display_, DefaultScreen(display_)));
}

// Gives the children from the bottom of the stacking order to the top, or an empty list when the
// window is gone.
std::vector<XWindowId> XSession::Children(XWindowId window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::vector<XWindowId> out;
  if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
    out.assign(children, children + count);
    if (children) XFree(children);
  }
  return out;
}

// Made of several requests, so the window can disappear halfway; what cannot be read any more
// keeps its default.
std::optional<WindowInfo> XSession::Info(XWindowId window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display_, window, &a)) return std::nullopt;
  WindowInfo info;
  info.id = window;
  Window child = 0;
  int x = 0, y = 0;
  // The attributes give a position relative to the parent, so the window's own origin is
  // translated to the root: a child at 5,6 in a host at 50,40 is reported at 55,46.
  XTranslateCoordinates(display_, window, Root(), 0, 0, &x, &y, &child);
  info.rect = QRect(x, y, a.width, a.height);
  // Viewable means that all ancestors are mapped too, so a mapped window inside an unmapped parent
  // counts as not mapped.
  info.mapped = a.map_state == IsViewable;
  Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  auto name = TextProperty(display_, window, "_NET_WM_NAME", utf8);
  if (!name) name = TextProperty(display_, window, "WM_NAME", AnyPropertyType);
  info.name = name.value_or("");
  info.pid = PidOf(display_, window);
  info.overrideRedirect = a.override_redirect;
  Window transient = 0;
  if (XGetTransientForHint(display_, window, &transient)) info.transientFor = transient;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, window, &root, &parent, &children, &count)) info.parent = parent;
  if (children) XFree(children);
  return info;
}

std::vector<WindowInfo> XSession::TopLevels() {
  std::vector<WindowInfo> out;
  // A window that goes away between the listing and the query is left out.
  for (XWindowId w : Children(Root()))
    if (auto info = Info(w)) out.push_back(*info);
  return out;
}

std::vector<WindowInfo> XSession::MappedWindowsOf(pid_t pid) {
  std::vector<WindowInfo> out;
  for (auto& w : TopLevels())
    if (w.mapped && w.pid == pid) out.push_back(w);
  return out;
}

XWindowId XSession::CreateWindow(const QRect& rect, const std::string& name, uint32_t rgb) {
  Window w =
      XCreateSimpleWindow(display_, Root(), rect.x(), rect.y(), static_cast<unsigned>(rect.width()),
                          static_cast<unsigned>(rect.height()), 0, 0, rgb);
  XStoreName(display_, w, name.c_str());
  XMapWindow(display_, w);
  Flush();
  return w;
}

XWindowId XSession::Frame(XWindowId client) {
  auto info = Info(client);
  if (!info) Fail("no window to frame");
  // Leaves 4 pixels left, right and below and 24 above for the title: 4 + 4 = 8 and 24 + 4 = 28. A
  // 40 x 40 client gets a 48 x 68 frame and moves to 4,24 inside it.
  Window frame = XCreateSimpleWindow(display_, Root(), info->rect.x(), info->rect.y(),
                                     static_cast<unsigned>(info->rect.width() + 8),
                                     static_cast<unsigned>(info->rect.height() + 28), 0, 0, 0);
  // A title bar with a name of its own, as some window managers have.
  Window title = XCreateSimpleWindow(display_, frame, 0, 0, 100, 20, 0, 0, 0);
  XStoreName(display_, title, info->name.c_str());
  Atom wmState = XInternAtom(display_, "WM_STATE", False);
  long state[2] = {1, 0};  // NormalState
  // Items of format 32 are passed as an array of long, whatever the size of long.
  XChangeProperty(display_, client, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state), 2);
  XReparentWindow(display_, client, frame, 4, 24);
  XMapWindow(display_, title);
  XMapWindow(display_, frame);
  Flush();
  return frame;
}

void XSession::DestroyWindow(XWindowId window) {
  XDestroyWindow(display_, window);
  Flush();
}

void XSession::RequestClose(XWindowId window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever that client has selected. The program may still decide not to close.
  XSendEvent(display_, window, False, NoEventMask, &e);
  Flush();
}

void XSession::Focus(XWindowId window) {
  // The window has to be viewable; otherwise the server answers with an error, which is ignored,
  // and the focus stays where it was.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  Flush();
}

void XSession::MovePointer(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  Flush();
}

void XSession::Button(int button, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
  Flush();
}

void XSession::Click(int button) {
  Button(button, true);
  Button(button, false);
}

// Sends a physical key, not a character: "A" and "a" are the same key and Shift is not added. With
// downOnly the key stays held down on the server.
void XSession::Key(const char* keysym, bool downOnly) {
  KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
  if (code == 0) Fail(std::string("no key for ") + keysym);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  if (!downOnly) XTestFakeKeyEvent(display_, code, False, CurrentTime);
  Flush();
}

// The modifier goes down before the key and up after it, so the program sees both key events with
// the modifier set.
void XSession::KeyChord(const char* modifier, const char* keysym) {
  KeyCode mod = XKeysymToKeycode(display_, XStringToKeysym(modifier));
  XTestFakeKeyEvent(display_, mod, True, CurrentTime);
  Key(keysym);
  XTestFakeKeyEvent(display_, mod, False, CurrentTime);
  Flush();
}

void XSession::Type(const std::string& text) {
  // Letters and digits are their own keysym names; punctuation has a word for a name, so a further
  // sign needs a line of its own here.
  for (char c : text) {
    std::string name(1, c);
    if (c == '-') name = "minus";
    if (c == ' ') name = "space";
    if (c == '.') name = "period";
    Key(name.c_str());
  }
}

QImage XSession::Grab(const QRect& rect) {
  // Read from the root window, so the picture includes whatever windows show there. The rectangle
  // must lie within the screen, or the server refuses and this throws.
  XImage* image =
      XGetImage(display_, Root(), rect.x(), rect.y(), static_cast<unsigned>(rect.width()),
                static_cast<unsigned>(rect.height()), AllPlanes, ZPixmap);
  if (!image) Fail("XGetImage failed");
  QImage out(rect.width(), rect.height(), QImage::Format_RGB32);
  for (int y = 0; y < rect.height(); ++y)
    for (int x = 0; x < rect.width(); ++x) {
      // Pixels are 0xRRGGBB: 0x112233 becomes red 0x11, green 0x22 and blue 0x33.
      unsigned long p = XGetPixel(image, x, y);
      out.setPixel(x, y,
                   qRgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                        static_cast<int>(p & 0xFF)));
    }
  XDestroyImage(image);
  return out;
}

bool XSession::CursorIsBlank() {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (!cursor) Fail("no cursor image");
  bool blank = true;
  for (int i = 0; i < cursor->width * cursor->height; ++i)
    if ((cursor->pixels[i] >> 24) & 0xFF) blank = false;
  XFree(cursor);
  return blank;
}

}  // namespace lumenfield::e2e
