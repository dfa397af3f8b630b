#pragma once
// The operating-system calls on Windows: user32 and shell32 themselves, with handles widened
// from and narrowed to 32 bits as Windows defines it for every window handle.

#include "toolkit/services.h"

namespace tk::win32 {

class Win32Os : public OsCalls {
 public:
  int32_t GetClientRect(int32_t hWnd, RECT32& rect) override;
  int32_t GetWindowLongA(int32_t hWnd, int32_t index) override;
  int32_t SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) override;
  int32_t SetParent(int32_t hWndChild, int32_t hWndNewParent) override;
  int32_t SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y, int32_t cx,
                       int32_t cy, int32_t flags) override;
  int32_t FindWindowA(const char* className, const char* windowName) override;
  int32_t ShowCursor(int32_t show) override;
  int32_t IsWindow(int32_t hWnd) override;
  // Opens only a web address (http or https) with the verb "open"; anything else fails with
  // ShellExecute's own codes and starts nothing.
  int32_t ShellExecuteA(int32_t hWnd, const char* operation, const char* file,
                        const char* parameters, const char* directory, int32_t showCmd) override;
};

// Whether ShellExecuteA lets a text through: "http://" or "https://" (any letter case), a
// host, and no blank, control character or quote anywhere.
bool IsWebAddress(const char* file);

}  // namespace tk::win32
