// JPEG decoding with the Windows Imaging Component.
#include <windows.h>
// The imaging component needs windows.h first.
#include <objbase.h>
#include <wincodec.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace tk {

namespace {

// COM on the calling thread for the length of one decode. The pictures are decoded on
// threads of their own, each of which must enter COM itself; a thread that already has COM
// (the user-interface thread, in whichever apartment) keeps it as it was.
class ComScope {
 public:
  ComScope() {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    entered_ = SUCCEEDED(hr);
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) Fail("cannot start COM", hr);
  }
  ~ComScope() {
    if (entered_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

  [[noreturn]] static void Fail(const char* what, HRESULT hr) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    throw RuntimeError(std::string("Invalid picture: ") + what + " (" + code + ")");
  }

 private:
  bool entered_ = false;
};

// The owner of one COM interface pointer.
template <class T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T** put() { return &p_; }

 private:
  T* p_ = nullptr;
};

void Check(HRESULT hr, const char* what) {
  if (FAILED(hr)) ComScope::Fail(what, hr);
}

}  // namespace

PictureRef DecodeJpeg(std::span<const unsigned char> bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<DWORD>::max())
    throw RuntimeError("Invalid picture: no JPEG data");
  ComScope com;
  Com<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put())),
        "the imaging component is missing");
  Com<IWICStream> stream;
  Check(factory->CreateStream(stream.put()), "cannot make a stream");
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                     static_cast<DWORD>(bytes.size())),
        "cannot read the data");
  // The JPEG decoder itself, not whichever decoder the bytes ask for: other formats fail.
  Com<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, decoder.put()),
        "no JPEG decoder");
  Check(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand), "not a JPEG picture");
  Com<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.put()), "not a JPEG picture");
  UINT width = 0, height = 0;
  Check(frame->GetSize(&width, &height), "not a JPEG picture");
  if (width == 0 || height == 0 || width > 65535 || height > 65535)
    throw RuntimeError("Invalid picture: a JPEG picture of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels");
  // 32-bit BGR is the toolkit's BGRX, whatever the JPEG's own colour space was.
  Com<IWICBitmapSource> bgrx;
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.get(), bgrx.put()),
        "cannot convert the colours");
  UINT stride = width * 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
  Check(bgrx->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data()),
        "the JPEG data is damaged");
  // The fourth byte of 32-bit BGR is left undefined by the converter.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
  return std::make_shared<const Picture>(static_cast<int>(width), static_cast<int>(height),
                                         std::move(pixels));
}

}  // namespace tk
