/*
 * Passes the program's OS calls on to the backend and, after each one, lets the runtime raise an
 * error that a handler left pending. The calls share one private helper for this, so a new call
 * should go through it too. SetParent alone adds a rule, and its effect comes later, through the
 * runtime's deferred work.
 */
#include "toolkit/checked_os.h"

#include "toolkit/form.h"
#include "toolkit/runtime.h"

namespace tk {

template <class F>
int32_t CheckedOs::Call(F&& f) {
  // The backend has fully returned before anything is thrown; if an error is pending, the caller
  // gets no result.
  int32_t result = f();
  rt_.RethrowPending();
  return result;
}

int32_t CheckedOs::GetClientRect(int32_t hWnd, RECT32& rect) {
  return Call([&] { return backend_.GetClientRect(hWnd, rect); });
}

int32_t CheckedOs::GetWindowLongA(int32_t hWnd, int32_t index) {
  return Call([&] { return backend_.GetWindowLongA(hWnd, index); });
}

int32_t CheckedOs::SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) {
  return Call([&] { return backend_.SetWindowLongA(hWnd, index, newLong); });
}

int32_t CheckedOs::SetParent(int32_t hWndChild, int32_t hWndNewParent) {
  // An error raised here skips the check below, so no unload is deferred.
  int32_t result = Call([&] { return backend_.SetParent(hWndChild, hWndNewParent); });
  if (rt_.FormByHandle(hWndChild) && !backend_.IsWindow(hWndNewParent)) {
    // Captures the handle, not the form, and looks it up again, because the form may be gone by
    // then.
    rt_.Defer([this, hWndChild] {
      if (Form* orphan = rt_.FormByHandle(hWndChild)) orphan->Unload();
    });
  }
  return result;
}

int32_t CheckedOs::SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y,
                                int32_t cx, int32_t cy, int32_t flags) {
  return Call([&] { return backend_.SetWindowPos(hWnd, hWndInsertAfter, x, y, cx, cy, flags); });
}

int32_t CheckedOs::FindWindowA(const char* className, const char* windowName) {
  return Call([&] { return backend_.FindWindowA(className, windowName); });
}

int32_t CheckedOs::ShowCursor(int32_t show) {
  return Call([&] { return backend_.ShowCursor(show); });
}

int32_t CheckedOs::IsWindow(int32_t hWnd) {
  return Call([&] { return backend_.IsWindow(hWnd); });
}

int32_t CheckedOs::ShellExecuteA(int32_t hWnd, const char* operation, const char* file,
                                 const char* parameters, const char* directory, int32_t showCmd) {
  return Call([&] {
    return backend_.ShellExecuteA(hWnd, operation, file, parameters, directory, showCmd);
  });
}

}  // namespace tk
