#pragma once
// The operating-system calls on X11, on our own windows directly. Handles are X window ids.

#include <cstdint>
#include <functional>

#include "toolkit/runtime.h"
#include "toolkit/services.h"
#include "toolkit/x11/embedding.h"

namespace tk::x11 {

class X11Platform;

// ShellExecuteA's work: opening a document or web address with the desktop's means.
using Shell = std::function<int32_t(const char* operation, const char* file)>;

class X11Os : public OsCalls {
 public:
  X11Os(X11Platform& platform, Shell shell);
  // The runtime whose windows these calls may name (set once it exists).
  void Attach(Runtime& rt);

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
  X11Platform& platform_;
  Shell shell_;
  Runtime* rt_ = nullptr;
  Embedding embedding_;
};

}  // namespace tk::x11
