// Pictures read at load and decoded where they are shown: the same pixels however they are
// asked for, and bad bytes caught when read.
#include "toolkit/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/embedded.h"
#include "toolkit/error.h"

namespace {

using lumenfield::assets::SlideJpeg;

TEST(Picture, ReadNowDecodedLaterGivesTheSamePixelsEveryWay) {
  tk::PictureRef decoded = tk::DecodeJpeg(SlideJpeg(8));
  size_t bytes = 800 * 600 * 4;
  // Into someone else's memory first (nothing kept yet), then kept, then into memory again.
  tk::PictureRef read = tk::ReadJpeg(SlideJpeg(8));
  EXPECT_EQ(read->Width(), 800);
  EXPECT_EQ(read->Height(), 600);
  std::vector<uint8_t> before(bytes), after(bytes);
  read->DecodeInto(before.data());
  EXPECT_EQ(std::memcmp(before.data(), decoded->Bgrx(), bytes), 0);
  EXPECT_EQ(std::memcmp(read->Bgrx(), decoded->Bgrx(), bytes), 0);
  read->DecodeInto(after.data());
  EXPECT_EQ(std::memcmp(after.data(), decoded->Bgrx(), bytes), 0);
  EXPECT_EQ(read->Rgb(400, 300), decoded->Rgb(400, 300));
  // A decoded picture hands out its own pixels too.
  decoded->DecodeInto(after.data());
  EXPECT_EQ(std::memcmp(after.data(), decoded->Bgrx(), bytes), 0);
}

TEST(Picture, BytesThatAreNoPictureFailWhenReadAndADamagedOneStillDraws) {
  const unsigned char text[] = "not a picture at all";
  EXPECT_THROW(tk::ReadJpeg(text), tk::RuntimeError);
  EXPECT_THROW(tk::ReadJpegs({SlideJpeg(1), std::span<const unsigned char>()}), tk::RuntimeError);

  // The header and the first part of the stream only: refused as it is read by a decoder that
  // decodes at once (WIC), or drawn from what there is by one that decodes when needed
  // (TurboJPEG), the rest filled; never a failure later, when it is shown.
  auto whole = SlideJpeg(3);
  tk::PictureRef cut;
  try {
    cut = tk::ReadJpeg(whole.first(whole.size() / 3));
  } catch (const tk::RuntimeError&) {
    return;
  }
  tk::PictureRef full = tk::DecodeJpeg(whole);
  ASSERT_EQ(cut->Width(), 799);
  EXPECT_EQ(std::memcmp(cut->Bgrx(), full->Bgrx(), 799 * 4), 0) << "the first row is lost";
}

}  // namespace
