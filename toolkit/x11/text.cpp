/*
 * Measures and draws single lines of UTF-8 text with Xft. Measure and Draw both go through Open,
 * which reduces a font description to a key and keeps the XftFont opened for it until the Fonts
 * object is destroyed. If WarmUpFonts was called, the first Open waits for its thread, so that
 * fontconfig is ready before a font is looked up.
 */
#include "toolkit/x11/text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <future>

#include "toolkit/x11/faces.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

namespace tk::x11 {

namespace {

constexpr double kDefaultPoints = 8.25;

std::future<void>& Warming() {
  static std::future<void> warming;
  return warming;
}

}  // namespace

void WarmUpFonts() {
  // The check keeps a second call from replacing a running warm-up; assigning over its future
  // would block until that thread ended.
  if (!Warming().valid()) Warming() = std::async(std::launch::async, [] { FcInit(); });
}

Fonts::Fonts(Display* display, int screen, double dpi)
    : display_(display), screen_(screen), dpi_(dpi) {}

Fonts::~Fonts() {
  for (auto& [key, font] : fonts_) XftFontClose(display_, font);
}

XftFont* Fonts::Open(const Font& font) {
  // get() also leaves the future invalid, so later calls skip the wait.
  if (Warming().valid()) Warming().get();
  Key key{FaceFor(font.name), font.size > 0 ? font.size : kDefaultPoints,
          std::clamp(font.weight, 100, 900), font.italic};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  XftFont* f =
      XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, key.face.c_str(), XFT_SIZE,
                  XftTypeDouble, key.size, XFT_DPI, XftTypeDouble, dpi_, XFT_WEIGHT, XftTypeInteger,
                  static_cast<int>(FcWeightFromOpenType(key.weight)), XFT_SLANT, XftTypeInteger,
                  key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, nullptr);
  fonts_[key] = f;
  return f;
}

TextSize Fonts::Measure(const Font& font, std::string_view text) {
  XftFont* f = Open(font);
  if (!f) return {};
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, f, reinterpret_cast<const FcChar8*>(text.data()),
                     static_cast<int>(text.size()), &extents);
  // xOff is the advance, not the inked width, so trailing spaces count too.
  return {extents.xOff, f->ascent + f->descent};
}

void Fonts::Draw(XftDraw* draw, const Font& font, uint32_t bgr, int x, int y,
                 std::string_view text) {
  XftFont* f = Open(font);
  if (!f || !draw) return;
  auto channel = [&](int shift) {
    // Xft channels have 16 bits: multiplying by 0x101 repeats the byte, so 0x80 becomes 0x8080 and
    // 0xFF becomes 0xFFFF.
    return static_cast<unsigned short>(((bgr >> shift) & 0xFFu) * 0x101u);
  };
  XRenderColor rc{channel(0), channel(8), channel(16), 0xFFFF};
  XftColor color;
  if (!XftColorAllocValue(display_, DefaultVisual(display_, screen_),
                          DefaultColormap(display_, screen_), &rc, &color))
    return;
  int baseline = y + f->ascent;
  XftDrawStringUtf8(draw, &color, f, x, baseline, reinterpret_cast<const FcChar8*>(text.data()),
                    static_cast<int>(text.size()));
  TextSize size = Measure(font, text);
  // Xft draws no lines of its own: underline below the baseline, strikeout through the middle.
  if (font.underline)
    XftDrawRect(draw, &color, x, baseline + std::max(1, f->descent / 2), size.width, 1);
  // With an ascent of 12 the line lies 4 pixels above the baseline.
  if (font.strikeout) XftDrawRect(draw, &color, x, baseline - f->ascent / 3, size.width, 1);
  XftColorFree(display_, DefaultVisual(display_, screen_), DefaultColormap(display_, screen_),
               &color);
}

}  // namespace tk::x11
