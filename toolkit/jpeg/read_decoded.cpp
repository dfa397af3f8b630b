// ReadJpeg for decoders that cannot decode into someone else's memory: decoded at once, and
// several of them in parallel, as DecodeJpegs does.
#include "toolkit/picture.h"

namespace tk {

PictureRef ReadJpeg(std::span<const unsigned char> bytes) { return DecodeJpeg(bytes); }

std::vector<PictureRef> ReadJpegs(const std::vector<std::span<const unsigned char>>& all) {
  return DecodeJpegs(all);
}

}  // namespace tk
