#include "toolkit/picture.h"

#include <cstring>
#include <stdexcept>

namespace tk {

Picture::Picture(int width, int height, std::vector<uint8_t> bgrx)
    : width_(width), height_(height), pixels_(std::move(bgrx)) {
  if (width < 0 || height < 0 || pixels_.size() != Bytes())
    throw std::invalid_argument("picture size does not match its pixels");
  std::call_once(once_, [] {});
  kept_ = true;
}

Picture::Picture(int width, int height, Decoder decode)
    : width_(width), height_(height), decode_(std::move(decode)) {
  if (width < 0 || height < 0 || !decode_) throw std::invalid_argument("picture without pixels");
}

const uint8_t* Picture::Bgrx() const {
  std::call_once(once_, [this] {
    pixels_.resize(Bytes());
    decode_(pixels_.data());
    kept_ = true;
  });
  return pixels_.data();
}

std::array<uint8_t, 3> Picture::Rgb(int x, int y) const {
  const uint8_t* p = Bgrx() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[2], p[1], p[0]};
}

void Picture::DecodeInto(uint8_t* out) const {
  if (kept_)
    std::memcpy(out, Bgrx(), Bytes());
  else
    decode_(out);
}

}  // namespace tk
