/*
 * Answers Windows-style window calls, taking X window ids as handles. Client area, window longs,
 * parent and position go straight to embedding_, which gets the runtime through Attach; the other
 * calls are answered here from the X connection, the platform's cursor count and the shell
 * callback.
 */
#include "toolkit/x11/x11_os.h"

#include "toolkit/form.h"
#include "toolkit/x11/x11_platform.h"
#include "toolkit/x11/x11_windows.h"

namespace tk::x11 {

namespace {
// By the Windows convention a result of 32 or less is a failure, so callers without a shell
// callback see one.
constexpr int32_t kShellNoAssociation = 31;
// The unsigned step keeps a negative handle from being sign-extended when the id type is wider: -1
// becomes 0xFFFFFFFF.
XWindowId ToWindow(int32_t handle) { return static_cast<XWindowId>(static_cast<uint32_t>(handle)); }
}  // namespace

X11Os::X11Os(X11Platform& platform, Shell shell)
    : platform_(platform), shell_(std::move(shell)), embedding_(platform) {}

void X11Os::Attach(Runtime& rt) {
  rt_ = &rt;
  embedding_.Attach(rt);
}

int32_t X11Os::GetClientRect(int32_t hWnd, RECT32& rect) {
  return embedding_.GetClientRect(hWnd, rect);
}
int32_t X11Os::GetWindowLongA(int32_t hWnd, int32_t index) {
  return embedding_.GetWindowLongA(hWnd, index);
}
int32_t X11Os::SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) {
  return embedding_.SetWindowLongA(hWnd, index, newLong);
}
int32_t X11Os::SetParent(int32_t hWndChild, int32_t hWndNewParent) {
  return embedding_.SetParent(hWndChild, hWndNewParent);
}
int32_t X11Os::SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y, int32_t cx,
                            int32_t cy, int32_t flags) {
  return embedding_.SetWindowPos(hWnd, hWndInsertAfter, x, y, cx, cy, flags);
}

int32_t X11Os::FindWindowA(const char* className, const char* windowName) {
  // A search by class name alone finds nothing.
  if (!windowName) return 0;
  auto found =
      static_cast<int32_t>(FindTopLevel(platform_.connection().display(), className, windowName));
  // One of ours that was given a parent is no top-level window, wherever X has it.
  return embedding_.Embedded(found) ? 0 : found;
}

int32_t X11Os::ShowCursor(int32_t show) { return platform_.cursor().Show(show); }

int32_t X11Os::IsWindow(int32_t hWnd) {
  if (hWnd == 0) return 0;
  // Until Attach has run, only the server is asked.
  if (rt_ && rt_->FormByHandle(hWnd)) return 1;
  return WindowExists(platform_.connection().display(), ToWindow(hWnd)) ? 1 : 0;
}

int32_t X11Os::ShellExecuteA(int32_t, const char* operation, const char* file, const char*,
                             const char*, int32_t) {
  // Only the operation and the file reach the callback; the other arguments are dropped.
  return shell_ ? shell_(operation, file) : kShellNoAssociation;
}

}  // namespace tk::x11
