#pragma once
// Decoded pictures, shared by reference between controls.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace tk {

// An immutable decoded picture: 4 bytes a pixel in the order blue, green, red, 0xFF, rows
// top-down without padding. That is the layout of a 32-bit top-down DIB, of XRender's
// x8r8g8b8 and of QImage::Format_RGB32 on little-endian machines, so no backend converts.
class Picture {
 public:
  Picture(int width, int height, std::vector<uint8_t> bgrx);
  // A picture whose size is known and whose pixels `decode` makes when they are first needed:
  // it fills width * height * 4 bytes, from any thread, and never throws (what it cannot
  // decode it leaves black).
  using Decoder = std::function<void(uint8_t* bgrx)>;
  Picture(int width, int height, Decoder decode);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Decoded on the first call, then kept.
  const uint8_t* Bgrx() const;
  std::array<uint8_t, 3> Rgb(int x, int y) const;
  // The pixels written into `out` (Width() * Height() * 4 bytes): decoded straight into it
  // when they are not kept here yet, and then not kept, so that a backend that keeps the
  // picture elsewhere (a pixmap in the X server) never makes a second copy. Any thread.
  void DecodeInto(uint8_t* out) const;

  // A backend's own form of the picture (a pixmap, a bitmap), made on first paint.
  // Only the user-interface thread touches it.
  mutable std::shared_ptr<void> backendCache;

 private:
  size_t Bytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }
  int width_;
  int height_;
  Decoder decode_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> kept_ = false;
  mutable std::vector<uint8_t> pixels_;
};

using PictureRef = std::shared_ptr<const Picture>;

// Decodes a JPEG; throws RuntimeError when the bytes are no picture. Each platform's decoder
// is a file of its own in toolkit/jpeg/.
PictureRef DecodeJpeg(std::span<const unsigned char> bytes);
// Decodes several JPEGs at once, in parallel; the results keep the order of the input.
std::vector<PictureRef> DecodeJpegs(const std::vector<std::span<const unsigned char>>& all);
// Reads a JPEG whose bytes last as long as the program (a built-in picture): its size now,
// throwing RuntimeError when the bytes are no picture; its pixels where a decoder allows it
// only when first needed (Picture::Bgrx or DecodeInto), so that whoever shows them decodes
// them in the order it needs them, into its own memory.
PictureRef ReadJpeg(std::span<const unsigned char> bytes);
std::vector<PictureRef> ReadJpegs(const std::vector<std::span<const unsigned char>>& all);

}  // namespace tk
