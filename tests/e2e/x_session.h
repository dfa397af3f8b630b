#pragma once
// An X display of the test's own (Xvfb) and the test's connection to it: window queries,
// XTest input, pixels and the cursor image.

#include <sys/types.h>

#include <QImage>
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace lumenfield::e2e {

using XWindowId = unsigned long;

// Xvfb on a free display number, stopped with the object.
class XvfbServer {
 public:
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  const std::string& DisplayName() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct WindowInfo {
  XWindowId id = 0;
  std::string name;  // _NET_WM_NAME, else WM_NAME
  QRect rect;        // in root coordinates
  bool mapped = false;
  long pid = 0;  // _NET_WM_PID, 0 when not set
  bool overrideRedirect = false;
  XWindowId transientFor = 0;
  XWindowId parent = 0;
};

class XSession {
 public:
  explicit XSession(const std::string& displayName);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  _XDisplay* display() const { return display_; }
  XWindowId Root() const;
  QSize ScreenSize() const;

  // The children of the root window (no window manager runs: these are the top level).
  std::vector<WindowInfo> TopLevels();
  std::optional<WindowInfo> Info(XWindowId window);
  std::vector<XWindowId> Children(XWindowId window);
  // The mapped top-level windows of a process.
  std::vector<WindowInfo> MappedWindowsOf(pid_t pid);

  // A plain top-level window made by the test, mapped, with a background colour.
  XWindowId CreateWindow(const QRect& rect, const std::string& name, uint32_t rgb);
  void DestroyWindow(XWindowId window);
  // A stand-in for a window manager's frame: `client` (carrying WM_STATE) moves into a new
  // top-level window, which is returned.
  XWindowId Frame(XWindowId client);
  // What a window manager's close box does: WM_DELETE_WINDOW.
  void RequestClose(XWindowId window);
  // What a window manager does on a click: the window gets the keyboard.
  void Focus(XWindowId window);

  // XTest input, in root coordinates.
  void MovePointer(int x, int y);
  void Button(int button, bool down);
  void Click(int button);
  // A key by keysym name ("a", "Return", "Shift_L"), down then up; or only down.
  void Key(const char* keysym, bool downOnly = false);
  void KeyChord(const char* modifier, const char* keysym);
  void Type(const std::string& text);

  // The screen, or a part of it, as it shows now.
  QImage Grab(const QRect& rect);
  QImage GrabScreen() { return Grab(QRect(QPoint(0, 0), ScreenSize())); }
  // Whether the cursor shown now is blank (every pixel transparent).
  bool CursorIsBlank();

 private:
  void Flush();
  _XDisplay* display_ = nullptr;
};

}  // namespace lumenfield::e2e
