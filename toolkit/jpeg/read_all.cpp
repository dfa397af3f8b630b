// Reading several built-in JPEGs: only their sizes are read here, which takes no time.
#include "toolkit/picture.h"

namespace tk {

std::vector<PictureRef> ReadJpegs(const std::vector<std::span<const unsigned char>>& all) {
  std::vector<PictureRef> out;
  out.reserve(all.size());
  for (const auto& bytes : all) out.push_back(ReadJpeg(bytes));
  return out;
}

}  // namespace tk
