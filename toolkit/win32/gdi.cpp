/*
 * Turns the toolkit's colours, fonts and pictures into GDI values and objects, keeping what is
 * costly to make. A font request goes through a text key into the cache; on a miss FaceFor picks
 * an installed face and the new font stays until the cache goes. Measuring takes its fonts from
 * that same cache. Bitmaps are kept with their picture instead, so they outlive any one paint.
 * Callers borrow the handles and must not delete them.
 */
#include "toolkit/win32/gdi.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/win32/wide.h"

namespace tk::win32 {

COLORREF ToColorRef(Color c) {
  if (IsSystemColor(c)) return GetSysColor(static_cast<int>(c & 0xFFu));
  return static_cast<COLORREF>(c & 0x00FFFFFFu);
}

namespace {

// Only ever sets the flag, so one scalable match among several is enough; returning 1 keeps the
// enumeration going.
int CALLBACK NoteScalable(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) {
  if (type & TRUETYPE_FONTTYPE) *reinterpret_cast<bool*>(found) = true;
  return 1;
}

// A TrueType or OpenType face of exactly this name: a bitmap face cannot take every size.
bool Installed(const std::wstring& face) {
  LOGFONTW lf{};
  // With this charset the enumeration looks at the face in every character set, not just one.
  lf.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &lf, NoteScalable, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// Every field that Get passes on to GDI must be part of this key, or two different fonts would
// share one handle. The line breaks keep neighbouring fields apart.
std::string KeyOf(const Font& f) {
  return f.name + '\n' + std::to_string(f.size) + '\n' + std::to_string(f.weight) + '\n' +
         std::to_string(f.italic) + std::to_string(f.underline) + std::to_string(f.strikeout) +
         '\n' + std::to_string(f.charset);
}

struct PictureBitmap {
  HBITMAP bitmap = nullptr;
  ~PictureBitmap() {
    if (bitmap) DeleteObject(bitmap);
  }
};

}  // namespace

std::wstring FaceFor(const std::string& name) {
  // Shared by all caches, as the choice doesn't depend on the DPI. A name is looked up once, so a
  // font installed later isn't noticed while the program runs.
  static std::map<std::string, std::wstring> chosen;
  if (auto it = chosen.find(name); it != chosen.end()) return it->second;
  std::vector<std::wstring> candidates{Widen(name)};
  if (name == "MS Sans Serif")
    candidates.insert(candidates.end(), {L"Microsoft Sans Serif", L"Liberation Sans"});
  if (name == "Arial Narrow") candidates.insert(candidates.end(), {L"Liberation Sans Narrow"});
  std::wstring face = candidates.front();
  for (const std::wstring& c : candidates)
    if (Installed(c)) {
      face = c;
      break;
    }
  return chosen[name] = face;
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontCache::Get(const Font& font) {
  std::string key = KeyOf(font);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  LOGFONTW lf{};
  // A size of zero or less becomes 8.25 points: at 96 DPI that is 8.25 * 96 / 72 = 11, so the
  // height is -11.
  double points = font.size > 0 ? font.size : 8.25;
  // A negative height asks for the character height (the em), as a point size means.
  lf.lfHeight = -static_cast<LONG>(std::lround(points * dpi_ / 72.0));
  lf.lfWeight = font.weight;
  lf.lfItalic = font.italic;
  lf.lfUnderline = font.underline;
  lf.lfStrikeOut = font.strikeout;
  lf.lfCharSet = static_cast<BYTE>(font.charset);
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  std::wstring face = FaceFor(font.name);
  // The structure starts zeroed and the last character is never written, so a long name is cut but
  // still ends in a zero.
  wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectW(&lf);
  if (!made) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return fonts_[key] = made;
}

SIZE FontCache::Measure(const Font& font, std::string_view text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Get(font));
  std::wstring line = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // The height comes from the font, not the text, so an empty line is as tall as a full one.
  size.cy = tm.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

HBITMAP BitmapOf(const Picture& picture) {
  if (auto cached = std::static_pointer_cast<PictureBitmap>(picture.backendCache))
    return cached->bitmap;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();  // top-down, as the picture's rows are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The holder is stored even if no bitmap could be made; later calls then return null at once
  // without another try.
  auto made = std::make_shared<PictureBitmap>();
  made->bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows of 32-bit pixels have no padding, so one copy takes them all: 10 by 5 pixels are 200
  // bytes.
  if (made->bitmap && bits)
    std::memcpy(bits, picture.Bgrx(),
                static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()) * 4);
  picture.backendCache = made;
  return made->bitmap;
}

}  // namespace tk::win32
