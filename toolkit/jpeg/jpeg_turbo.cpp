// JPEG decoding with TurboJPEG, straight into the BGRX layout that pictures keep.
#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <string>

#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace tk {

namespace {

using Handle = std::unique_ptr<void, int (*)(tjhandle)>;

// The handle owns the decoder and frees it on every path, including when a later step throws.
Handle Decompressor() {
  Handle handle(tjInitDecompress(), tjDestroy);
  if (!handle) throw RuntimeError("Out of memory: cannot start the JPEG decoder");
  return handle;
}

struct Size {
  int width = 0, height = 0;
};

// Parses the header without decoding pixels. Both dimensions are positive on return, which the
// buffer sizes below rely on.
Size ReadSize(tjhandle handle, std::span<const unsigned char> bytes) {
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                          &height, &subsampling, &colorspace) != 0 ||
      width <= 0 || height <= 0)
    throw RuntimeError(std::string("Invalid picture: ") + tjGetErrorStr2(handle));
  return {width, height};
}

// TurboJPEG's status: 0 when every pixel is there.
int Decompress(tjhandle handle, std::span<const unsigned char> bytes, const Size& size,
               uint8_t* out) {
  // A pitch of 0 means rows without padding, so out must hold width * height * 4 bytes.
  return tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), out,
                       size.width, 0, size.height, TJPF_BGRX, 0);
}

// 0 when the pixels are all there; a warning (a damaged stream) still leaves what it decoded.
int DecodeInto(tjhandle handle, std::span<const unsigned char> bytes, const Size& size,
               uint8_t* out) {
  int status = Decompress(handle, bytes, size, out);
  return status == 0 || tjGetErrorCode(handle) == TJERR_WARNING ? 0 : -1;
}

}  // namespace

// Stricter than ReadJpeg: a mere warning from the decoder throws here too.
PictureRef DecodeJpeg(std::span<const unsigned char> bytes) {
  Handle handle = Decompressor();
  Size size = ReadSize(handle.get(), bytes);
  // Widened before multiplying, since 30000 x 30000 pixels at 4 bytes would overflow an int.
  std::vector<uint8_t> pixels(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) *
                              4);
  if (Decompress(handle.get(), bytes, size, pixels.data()) != 0)
    throw RuntimeError(std::string("Invalid picture: ") + tjGetErrorStr2(handle.get()));
  return std::make_shared<const Picture>(size.width, size.height, std::move(pixels));
}

PictureRef ReadJpeg(std::span<const unsigned char> bytes) {
  Size size = ReadSize(Decompressor().get(), bytes);
  // A bad header throws at once, but pixels wait until this function is called. It holds a view of
  // the bytes, not a copy, so they must outlive it.
  return std::make_shared<const Picture>(size.width, size.height, [bytes, size](uint8_t* out) {
    // Made directly rather than through Decompressor, which throws; a failed start falls through
    // to the black fill.
    Handle handle(tjInitDecompress(), tjDestroy);
    if (handle && DecodeInto(handle.get(), bytes, size, out) == 0) return;
    // Black where the stream cannot be decoded: drawing never fails.
    size_t n = static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4;
    for (size_t i = 0; i < n; i += 4) out[i] = out[i + 1] = out[i + 2] = 0, out[i + 3] = 0xFF;
  });
}

}  // namespace tk
