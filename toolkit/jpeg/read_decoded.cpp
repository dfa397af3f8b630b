// ReadJpeg for decoders that cannot decode into someone else's memory: decoded at once.
#include "toolkit/picture.h"

namespace tk {

PictureRef ReadJpeg(std::span<const unsigned char> bytes) { return DecodeJpeg(bytes); }

}  // namespace tk
