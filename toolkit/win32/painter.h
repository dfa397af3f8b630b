#pragma once
// Painting a container: its background and the windowless controls the core lists, into an
// off-screen bitmap first, so that a change of slide never shows half-drawn.

#include <windows.h>

#include "toolkit/control.h"
#include "toolkit/drawing.h"
#include "toolkit/win32/gdi.h"

namespace tk::win32 {

// Renders the items of a container into a device context, back to front.
void PaintItems(HDC dc, const std::vector<DrawItem>& items, FontCache& fonts);

// A picture at its own size from a point, cut at a rectangle's edges (or stretched to it).
void PaintPicture(HDC dc, const Picture& picture, const RECT& rect, bool stretch);

// A paint handler's drawing surface: an off-screen bitmap of the window's client size, copied
// to the window when it goes.
class BufferedPaint {
 public:
  explicit BufferedPaint(HWND window);
  ~BufferedPaint();
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;
  HDC dc() const { return memory_; }
  const RECT& client() const { return client_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC screen_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  RECT client_{};
};

}  // namespace tk::win32
