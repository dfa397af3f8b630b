/*
 * Draws a list of items in order, later ones over earlier ones, each confined to its own
 * rectangle. BufferedPaint supplies the surface: its constructor begins the paint and opens an
 * off-screen bitmap, the handler draws through dc() in client coordinates, and its destructor
 * copies the result to the window and ends the paint. It therefore belongs in a paint handler, as
 * a local that outlives the drawing.
 */
#include "toolkit/win32/painter.h"

#include <algorithm>
#include <string>

#include "toolkit/win32/wide.h"

namespace tk::win32 {

void PaintPicture(HDC dc, const Picture& picture, const RECT& rect, bool stretch) {
  HBITMAP bitmap = BitmapOf(picture);
  if (!bitmap) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (stretch) {
    // The smooth filter; it needs the brush origin set after the mode.
    int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT oldOrigin;
    SetBrushOrgEx(dc, 0, 0, &oldOrigin);
    StretchBlt(dc, rect.left, rect.top, width, height, source, 0, 0, picture.Width(),
               picture.Height(), SRCCOPY);
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    SetStretchBltMode(dc, oldMode);
  } else {
    // Copies no more than both sides hold: a 200 by 100 picture in a 150 by 120 rectangle gives
    // 150 by 100, and the rest keeps its background.
    BitBlt(dc, rect.left, rect.top, std::min(width, picture.Width()),
           std::min(height, picture.Height()), source, 0, 0, SRCCOPY);
  }
  // The bitmap is the picture's cached one and can be selected into just one device context at a
  // time, so it must be let go here.
  SelectObject(source, old);
  DeleteDC(source);
}

namespace {

void PaintText(HDC dc, const DrawItem& item, FontCache& fonts) {
  RECT rect{item.rect.x, item.rect.y, item.rect.x + item.rect.width,
            item.rect.y + item.rect.height};
  if (!item.transparent) {
    HBRUSH back = CreateSolidBrush(ToColorRef(item.backColor));
    FillRect(dc, &rect, back);
    DeleteObject(back);
  }
  HGDIOBJ oldFont = SelectObject(dc, fonts.Get(item.font));
  // The text mode and colour aren't put back here; the RestoreDC in PaintItems does that.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, item.enabled ? ToColorRef(item.foreColor) : GetSysColor(COLOR_GRAYTEXT));
  UINT align = item.alignment == Alignment::Center  ? DT_CENTER
               : item.alignment == Alignment::Right ? DT_RIGHT
                                                    : DT_LEFT;
  std::wstring text = Widen(item.text);
  // An ampersand is drawn as it stands, and DrawTextW leaves the clipping to the region PaintItems
  // has set.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(dc, oldFont);
}

}  // namespace

void PaintItems(HDC dc, const std::vector<DrawItem>& items, FontCache& fonts) {
  for (const DrawItem& item : items) {
    if (item.rect.Empty()) continue;
    // An item never paints outside its rectangle.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, item.rect.x, item.rect.y, item.rect.x + item.rect.width,
                      item.rect.y + item.rect.height);
    if (item.what == DrawItem::What::Picture) {
      if (item.picture)
        PaintPicture(dc, *item.picture,
                     RECT{item.rect.x, item.rect.y, item.rect.x + item.rect.width,
                          item.rect.y + item.rect.height},
                     item.stretch);
    } else {
      PaintText(dc, item, fonts);
    }
    // Without this the clip regions would add up, and an item beside the previous one would not
    // show at all.
    RestoreDC(dc, saved);
  }
}

BufferedPaint::BufferedPaint(HWND window) : window_(window) {
  screen_ = BeginPaint(window, &paint_);
  GetClientRect(window, &client_);
  // Only the part to repaint, drawn in client coordinates.
  const RECT& r = paint_.rcPaint;
  memory_ = CreateCompatibleDC(screen_);
  // Made from the screen's context, since a new memory context is monochrome. At least one pixel
  // each way, because a zero size would also give a monochrome bitmap.
  bitmap_ = CreateCompatibleBitmap(screen_, std::max<LONG>(r.right - r.left, 1),
                                   std::max<LONG>(r.bottom - r.top, 1));
  old_ = SelectObject(memory_, bitmap_);
  // For a repaint area from (40, 30) to (140, 80) the bitmap is 100 by 50, and client point (40,
  // 30) lands on its pixel (0, 0).
  SetViewportOrgEx(memory_, -r.left, -r.top, nullptr);
}

BufferedPaint::~BufferedPaint() {
  const RECT& r = paint_.rcPaint;
  // The copy below reads from the bitmap's own corner, so the shift has to go first.
  SetViewportOrgEx(memory_, 0, 0, nullptr);
  BitBlt(screen_, r.left, r.top, r.right - r.left, r.bottom - r.top, memory_, 0, 0, SRCCOPY);
  // GDI doesn't delete a bitmap that is still selected, so the old one goes back before
  // DeleteObject.
  SelectObject(memory_, old_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
  EndPaint(window_, &paint_);
}

}  // namespace tk::win32
