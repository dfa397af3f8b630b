/*
 * Converts twips to whole pixels and gathers the drawing items of a container's visible windowless
 * controls.
 */
#include "toolkit/drawing.h"

#include <cmath>

namespace tk {

PixelRect ToPixels(float left, float top, float width, float height, float tx, float ty) {
  auto px = [](float twips, float perPixel) {
    // Halves round away from zero: at 15 twips per pixel, 1000 twips (66.67) become 67, and 997.5
    // (66.5) also 67.
    return static_cast<int32_t>(std::lround(static_cast<double>(twips) / perPixel));
  };
  return {px(left, tx), px(top, ty), px(width, tx), px(height, ty)};
}

std::vector<DrawItem> WindowlessDrawing(const Container& container) {
  std::vector<DrawItem> out;
  const auto& children = container.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const Control* c = *it;
    if (c->IsWindowless() && c->Visible()) c->AppendDrawing(out);
  }
  return out;
}

}  // namespace tk
