/*
 * Checks that a picture's buffer fits its dimensions and reads single pixels from it.
 */
#include "toolkit/picture.h"

#include <stdexcept>

namespace tk {

Picture::Picture(int width, int height, std::vector<uint8_t> bgrx)
    : width_(width), height_(height), pixels_(std::move(bgrx)) {
  // Tests pixels_, since bgrx has already been moved from.
  if (width < 0 || height < 0 ||
      pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::invalid_argument("picture size does not match its pixels");
}

std::array<uint8_t, 3> Picture::Rgb(int x, int y) const {
  // Coordinates must lie inside the picture.
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[2], p[1], p[0]};
}

}  // namespace tk
