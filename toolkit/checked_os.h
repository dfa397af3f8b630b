#pragma once
// The OS calls as the program makes them: the backend's calls with the core's rules around
// them, the same on every backend.

#include "toolkit/services.h"

namespace tk {

class Runtime;

class CheckedOs : public OsCalls {
 public:
  CheckedOs(Runtime& rt, OsCalls& backend) : rt_(rt), backend_(backend) {}
  OsCalls& Backend() const { return backend_; }

  int32_t GetClientRect(int32_t hWnd, RECT32& rect) override;
  int32_t GetWindowLongA(int32_t hWnd, int32_t index) override;
  int32_t SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) override;
  // A window of ours given a parent that names no window cannot be shown anywhere: it is
  // unloaded once the current event is done, as if its host had destroyed it, so that a
  // preview never runs on unseen.
  int32_t SetParent(int32_t hWndChild, int32_t hWndNewParent) override;
  int32_t SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y, int32_t cx,
                       int32_t cy, int32_t flags) override;
  int32_t FindWindowA(const char* className, const char* windowName) override;
  int32_t ShowCursor(int32_t show) override;
  int32_t IsWindow(int32_t hWnd) override;
  int32_t ShellExecuteA(int32_t hWnd, const char* operation, const char* file,
                        const char* parameters, const char* directory, int32_t showCmd) override;

 private:
  // Runs a backend call; a handler's error raised inside it goes on once it has returned.
  template <class F>
  int32_t Call(F&& f);
  Runtime& rt_;
  OsCalls& backend_;
};

}  // namespace tk
