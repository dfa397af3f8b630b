#pragma once
// What a container's windowless controls show, computed once by the core so that every
// backend draws the same thing: it only renders the items, in the order given.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"

namespace tk {

// A rectangle in whole pixels: position relative to the container, then size.
struct PixelRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const PixelRect&) const = default;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Twips to the nearest pixels, each of the four values on its own.
PixelRect ToPixels(float left, float top, float width, float height, float twipsPerPixelX,
                   float twipsPerPixelY);

struct DrawItem {
  enum class What { Picture, Text };
  What what = What::Picture;
  const Control* control = nullptr;  // whose drawing this is
  PixelRect rect;                    // in the container's pixels; the item never paints outside

  // Picture: stretched to rect (each direction on its own), or at its own size from rect's
  // top-left corner, cut at rect's edges.
  PictureRef picture;
  bool stretch = false;

  // Text on one line from rect's top, aligned within rect. The background is painted first
  // unless transparent. A disabled text is drawn in the platform's disabled colour.
  std::string text;
  Font font;
  Color foreColor = kBlack;
  Color backColor = kWhite;
  bool transparent = false;
  Alignment alignment = Alignment::Left;
  bool enabled = true;
};

// The visible windowless controls of a container, last in control order first, so that
// painting them in turn leaves the first control on top.
std::vector<DrawItem> WindowlessDrawing(const Container& container);

}  // namespace tk
