#include "toolkit/picture.h"

#include <exception>
#include <stdexcept>
#include <thread>

namespace tk {

Picture::Picture(int width, int height, std::vector<uint8_t> rgbx)
    : width_(width), height_(height), pixels_(std::move(rgbx)) {
  if (width < 0 || height < 0 ||
      pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::invalid_argument("picture size does not match its pixels");
}

std::array<uint8_t, 3> Picture::Rgb(int x, int y) const {
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2]};
}

std::vector<PictureRef> DecodeJpegs(const std::vector<std::span<const unsigned char>>& all) {
  std::vector<PictureRef> out(all.size());
  std::vector<std::exception_ptr> errors(all.size());
  {
    std::vector<std::jthread> workers;
    workers.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i)
      workers.emplace_back([&, i] {
        try {
          out[i] = DecodeJpeg(all[i]);
        } catch (...) {
          errors[i] = std::current_exception();
        }
      });
  }
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
  return out;
}

}  // namespace tk
