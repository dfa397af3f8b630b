// Placeholder: every call answers "nothing done" until the X11 layer lands.
#include "toolkit/qt/x11_os.h"

namespace tk::qt {

X11Os::X11Os() = default;
X11Os::~X11Os() = default;

int32_t X11Os::GetClientRect(int32_t, RECT32&) { return 0; }
int32_t X11Os::GetWindowLongA(int32_t, int32_t) { return 0; }
int32_t X11Os::SetWindowLongA(int32_t, int32_t, int32_t) { return 0; }
int32_t X11Os::SetParent(int32_t, int32_t) { return 0; }
int32_t X11Os::SetWindowPos(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return 0;
}
int32_t X11Os::FindWindowA(const char*, const char*) { return 0; }
int32_t X11Os::ShowCursor(int32_t show) { return show ? ++cursorCount_ : --cursorCount_; }
int32_t X11Os::ShellExecuteA(int32_t, const char*, const char*, const char*, const char*, int32_t) {
  return 0;
}

}  // namespace tk::qt
