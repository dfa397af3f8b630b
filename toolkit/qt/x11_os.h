#pragma once
// The operating-system calls on X11, for the Qt backend. Handles are X window ids.

#include <cstdint>
#include <memory>

#include "toolkit/runtime.h"
#include "toolkit/services.h"

namespace tk::qt {

class X11Os : public OsCalls {
 public:
  // Made before the runtime and the Qt application exist; touches neither.
  X11Os();
  ~X11Os() override;
  // The runtime whose windows these calls may name (set once it exists).
  void Attach(Runtime& rt) { rt_ = &rt; }

  int32_t GetClientRect(int32_t hWnd, RECT32& rect) override;
  int32_t GetWindowLongA(int32_t hWnd, int32_t index) override;
  int32_t SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) override;
  int32_t SetParent(int32_t hWndChild, int32_t hWndNewParent) override;
  int32_t SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y, int32_t cx,
                       int32_t cy, int32_t flags) override;
  int32_t FindWindowA(const char* className, const char* windowName) override;
  int32_t ShowCursor(int32_t show) override;
  int32_t IsWindow(int32_t hWnd) override;
  int32_t ShellExecuteA(int32_t hWnd, const char* operation, const char* file,
                        const char* parameters, const char* directory, int32_t showCmd) override;

 private:
  struct State;
  Runtime* rt_ = nullptr;
  int cursorCount_ = 0;
  std::unique_ptr<State> state_;
};

}  // namespace tk::qt
