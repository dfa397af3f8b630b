#pragma once
// Colours, fonts and pictures as GDI objects, made once and shared.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/control.h"
#include "toolkit/picture.h"

namespace tk::win32 {

// 0x00BBGGRR is a COLORREF already; a system colour is the user's current one.
COLORREF ToColorRef(Color c);

// The face that stands in for a font name: the name itself where a scalable face of that
// name is installed, else the first installed of its stand-ins ("MS Sans Serif": Microsoft
// Sans Serif, then Liberation Sans; "Arial Narrow": Liberation Sans Narrow), else the name
// for Windows' own font mapping.
std::wstring FaceFor(const std::string& name);

// Fonts at one DPI, by their description; they live as long as the cache.
class FontCache {
 public:
  explicit FontCache(int dpi) : dpi_(dpi) {}
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  HFONT Get(const Font& font);
  // One line of text in a font, in pixels.
  SIZE Measure(const Font& font, std::string_view text);
  int Dpi() const { return dpi_; }

 private:
  int dpi_;
  std::map<std::string, HFONT> fonts_;
};

// The picture as a top-down 32-bit DIB section, made on first use and kept with the picture.
HBITMAP BitmapOf(const Picture& picture);

}  // namespace tk::win32
