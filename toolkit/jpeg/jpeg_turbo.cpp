// JPEG decoding with TurboJPEG, straight into the BGRX layout that pictures keep.
#include <turbojpeg.h>

#include <memory>
#include <string>

#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace tk {

PictureRef DecodeJpeg(std::span<const unsigned char> bytes) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  if (!handle) throw RuntimeError("Out of memory: cannot start the JPEG decoder");
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());
  auto size = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) !=
          0 ||
      width <= 0 || height <= 0)
    throw RuntimeError(std::string("Invalid picture: ") + tjGetErrorStr2(handle.get()));
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (tjDecompress2(handle.get(), data, size, pixels.data(), width, 0, height, TJPF_BGRX, 0) != 0)
    throw RuntimeError(std::string("Invalid picture: ") + tjGetErrorStr2(handle.get()));
  return std::make_shared<const Picture>(width, height, std::move(pixels));
}

}  // namespace tk
