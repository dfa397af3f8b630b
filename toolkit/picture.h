#pragma once
// Decoded pictures, shared by reference between controls.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tk {

// An immutable decoded picture: 4 bytes a pixel in the order blue, green, red, 0xFF, rows
// top-down without padding. That is the layout of a 32-bit top-down DIB, of XRender's
// x8r8g8b8 and of QImage::Format_RGB32 on little-endian machines, so no backend converts.
class Picture {
 public:
  Picture(int width, int height, std::vector<uint8_t> bgrx);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const uint8_t* Bgrx() const { return pixels_.data(); }
  std::array<uint8_t, 3> Rgb(int x, int y) const;

  // A backend's own form of the picture (a pixmap, a bitmap), made on first paint.
  // Only the user-interface thread touches it.
  mutable std::shared_ptr<void> backendCache;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

using PictureRef = std::shared_ptr<const Picture>;

// Decodes a JPEG; throws RuntimeError when the bytes are no picture. Each platform's decoder
// is a file of its own in toolkit/jpeg/.
PictureRef DecodeJpeg(std::span<const unsigned char> bytes);
// Decodes several JPEGs at once, in parallel; the results keep the order of the input.
std::vector<PictureRef> DecodeJpegs(const std::vector<std::span<const unsigned char>>& all);

}  // namespace tk
