// JPEG decoding with the imaging component: the toolkit's BGRX layout, refusals, threads.
#include <gtest/gtest.h>
#include <windows.h>
// The imaging component needs windows.h first.
#include <objbase.h>
#include <wincodec.h>

#include <thread>
#include <vector>

#include "assets/embedded.h"
#include "toolkit/error.h"
#include "toolkit/picture.h"

namespace {

// A JPEG of one colour, made with the imaging component's own encoder.
std::vector<unsigned char> SolidJpeg(int width, int height, BYTE r, BYTE g, BYTE b) {
  // Paired with CoUninitialize at the end, which has to come after all the interfaces are
  // released.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IWICImagingFactory* factory = nullptr;
  CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                   reinterpret_cast<void**>(&factory));
  IStream* memory = nullptr;
  // TRUE makes the stream own its memory and free it on the last release, so the bytes must be
  // copied out before that.
  CreateStreamOnHGlobal(nullptr, TRUE, &memory);
  IWICBitmapEncoder* encoder = nullptr;
  factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder);
  encoder->Initialize(memory, WICBitmapEncoderNoCache);
  IWICBitmapFrameEncode* frame = nullptr;
  encoder->CreateNewFrame(&frame, nullptr);
  frame->Initialize(nullptr);
  frame->SetSize(width, height);
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  frame->SetPixelFormat(&format);
  // Three bytes to a pixel and no padding between rows: 33 x 17 takes 1683 bytes, with a stride of
  // 99.
  std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) pixels[i] = b, pixels[i + 1] = g, pixels[i + 2] = r;
  frame->WritePixels(height, width * 3, static_cast<UINT>(pixels.size()), pixels.data());
  // The frame has to be committed before the encoder, which then completes the file.
  frame->Commit();
  encoder->Commit();
  HGLOBAL global = nullptr;
  GetHGlobalFromStream(memory, &global);
  auto* data = static_cast<unsigned char*>(GlobalLock(global));
  STATSTG stat{};
  // The stream's own size is used because the memory block behind it can be larger than what was
  // written.
  memory->Stat(&stat, STATFLAG_NONAME);
  std::vector<unsigned char> out(data, data + stat.cbSize.QuadPart);
  GlobalUnlock(global);
  frame->Release();
  encoder->Release();
  memory->Release();
  factory->Release();
  CoUninitialize();
  return out;
}

TEST(Jpeg, DecodesToBgrxTopDown) {
  std::vector<unsigned char> jpeg = SolidJpeg(33, 17, 220, 40, 10);
  ASSERT_GT(jpeg.size(), 100u);
  tk::PictureRef p = tk::DecodeJpeg(jpeg);
  ASSERT_EQ(p->Width(), 33);
  ASSERT_EQ(p->Height(), 17);
  // The first and the last pixel, index 560 for this size.
  for (int at : {0, 33 * 17 - 1}) {
    const uint8_t* px = p->Bgrx() + at * 4;
    // JPEG is lossy, hence the tolerance of 8. The three channels lie further apart than that, so
    // a swapped order would fail.
    EXPECT_NEAR(px[0], 10, 8);
    EXPECT_NEAR(px[1], 40, 8);
    EXPECT_NEAR(px[2], 220, 8);
    EXPECT_EQ(px[3], 0xFF);
  }
}

TEST(Jpeg, RefusesWhatIsNoJpeg) {
  const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  EXPECT_THROW(tk::DecodeJpeg(png), tk::RuntimeError);
  EXPECT_THROW(tk::DecodeJpeg({}), tk::RuntimeError);
  std::vector<unsigned char> cut = SolidJpeg(64, 64, 1, 2, 3);
  // Keeps the first third, which still begins as a JPEG but ends too early.
  cut.resize(cut.size() / 3);
  EXPECT_THROW(tk::DecodeJpeg(cut), tk::RuntimeError);
}

// The user-interface thread may have COM in the single-threaded apartment already.
TEST(Jpeg, DecodesOnAThreadThatHasComAlready) {
  // A thread of its own, so the apartment chosen here does not touch the other tests.
  std::thread t([] {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_EQ(tk::DecodeJpeg(lumenfield::assets::SlideJpeg(8))->Width(), 800);
    // COM is still entered as the thread had it.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // Two calls, because the entry that returned S_FALSE counts too.
    CoUninitialize();
    CoUninitialize();
  });
  t.join();
}

TEST(Jpeg, TheFifteenSlidesDecodeInParallel) {
  std::vector<std::span<const unsigned char>> all;
  for (int n = 1; n <= lumenfield::assets::kSlideCount; ++n)
    all.push_back(lumenfield::assets::SlideJpeg(n));
  std::vector<tk::PictureRef> pictures = tk::DecodeJpegs(all);
  ASSERT_EQ(pictures.size(), all.size());
  // Index 7 is slide 8, the one that is 800 wide, so this also checks that the results keep the
  // order of the input.
  for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(pictures[i]->Width(), i == 7 ? 800 : 799);
}

}  // namespace
