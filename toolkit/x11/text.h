#pragma once
// Text in the toolkit's fonts through Xft and fontconfig: measured exactly as it is drawn.

#include <map>
#include <string_view>
#include <utility>

#include "toolkit/control.h"

struct _XDisplay;
struct _XftFont;
struct _XftDraw;

namespace tk::x11 {

struct TextSize {
  int width = 0;   // the advance of the whole line, pixels
  int height = 0;  // ascent + descent of the font
};

// Starts fontconfig reading its configuration and caches on a thread of its own, so that the
// first text measured finds them read: the process entry calls it first of all.
void WarmUpFonts();

class Fonts {
 public:
  Fonts(_XDisplay* display, int screen, double dpi);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  TextSize Measure(const Font& font, std::string_view text);
  // One line with its top-left corner at x, y, in a fixed colour (0x00BBGGRR).
  void Draw(_XftDraw* draw, const Font& font, uint32_t bgr, int x, int y, std::string_view text);

 private:
  struct Key {
    std::string face;
    double size;
    int weight;
    bool italic;
    auto operator<=>(const Key&) const = default;
  };
  _XftFont* Open(const Font& font);
  _XDisplay* display_;
  int screen_;
  double dpi_;
  std::map<Key, _XftFont*> fonts_;
};

}  // namespace tk::x11
