// The slideshow window as it is loaded: its settings, its controls and the Slide set.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "tests/unit/slideshow_fixture.h"

namespace lumenfield {
namespace {

using testing::Slideshow;

// The second form is built straight on the module, without Start or Load, so the values read here
// are the ones its construction sets. Loading comes later and fills in the pictures, which is why
// the holders must still be empty.
TEST(SlideshowWindow, SettingsAndControlsAtLoad) {
  Slideshow s = Slideshow::Run();
  codelum1 w(s.harness->module());  // created, not yet loaded or shown
  EXPECT_EQ(w.Caption(), "");
  EXPECT_EQ(w.BackColor(), tk::kBlack);
  EXPECT_EQ(w.Border(), tk::BorderStyle::None);
  EXPECT_EQ(w.Left(), 2010);
  EXPECT_EQ(w.Top(), 0);
  EXPECT_EQ(w.Width(), 4815);
  EXPECT_EQ(w.Height(), 2235);
  EXPECT_EQ(w.SlideIndex(), 0);
  EXPECT_EQ(w.LastX(), 0);
  EXPECT_EQ(w.LastY(), 0);

  // The names are compared as one list, so a control that is added, dropped or moved to another
  // place fails the test. The place matters where controls overlap, and titlex has to stand ahead
  // of Imgx.
  std::vector<std::string> order;
  for (tk::Control* c : w.AllControls()) {
    order.push_back(c->Name());
    EXPECT_EQ(&c->Parent(), &w) << c->Name();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"time0", "Img14", "Img13", "Img12", "titlex", "Imgx",
                                             "Img11", "Img10", "Img9", "Img8", "Img7", "Img6",
                                             "Img5", "Img4", "Img3", "Img2", "Img1", "Img0"}));

  auto& time0 = static_cast<tk::Timer&>(*w.FindControl("time0"));
  EXPECT_TRUE(time0.TimerEnabled());
  EXPECT_EQ(time0.Interval(), 4);

  auto& titlex = static_cast<tk::Label&>(*w.FindControl("titlex"));
  EXPECT_TRUE(titlex.Visible());
  EXPECT_EQ(titlex.Caption(), "Label1");
  EXPECT_EQ(titlex.GetAlignment(), tk::Alignment::Center);
  EXPECT_EQ(titlex.GetFont(), (tk::Font{.name = "MS Sans Serif", .size = 9.75, .weight = 400}));
  EXPECT_EQ(titlex.ForeColor(), tk::SystemColor(14));
  EXPECT_TRUE(titlex.AutoSize());
  // The label sizes itself to its text, so the expected size is measured with the label's own font
  // and not written down as a number.
  tk::SizeF text = s.platform().MeasureText(titlex.GetFont(), "Label1");
  EXPECT_EQ(titlex.Width(), text.width);
  EXPECT_EQ(titlex.Height(), text.height);

  auto& imgx = static_cast<tk::Image&>(*w.FindControl("Imgx"));
  EXPECT_FALSE(imgx.Visible());
  EXPECT_TRUE(imgx.Stretch());
  EXPECT_FALSE(imgx.Picture());
  EXPECT_EQ(imgx.Left(), 15);
  EXPECT_EQ(imgx.Top(), 15);

  for (int n = 0; n < 15; ++n) {
    auto& holder = static_cast<tk::Image&>(*w.FindControl("Img" + std::to_string(n)));
    EXPECT_FALSE(holder.Visible()) << n;
    EXPECT_TRUE(holder.Stretch()) << n;
    // Holder(n) and the name "Img<n>" must lead to the same object, since other tests use either
    // way to reach a picture.
    EXPECT_EQ(&w.Holder(n), &holder) << n;
    EXPECT_FALSE(holder.Picture()) << n << ": decoded only when the window loads";
  }
}

// What ReadFrame found. The defaults stay in place when no frame segment turns up, and they fail
// the checks on precision, size and components.
struct JpegFrame {
  bool baseline = false;
  int precision = 0, height = 0, width = 0, components = 0;
};

// The first start-of-frame segment of a JPEG.
JpegFrame ReadFrame(std::span<const unsigned char> b) {
  JpegFrame f;
  size_t i = 2;  // past the start-of-image marker
  // The furthest byte read in a pass is b[i + 9], so the bound keeps each read inside the data. A
  // byte other than 0xFF where a marker should start ends the search.
  while (i + 9 < b.size() && b[i] == 0xFF) {
    unsigned char marker = b[i + 1];
    size_t length = static_cast<size_t>(b[i + 2]) << 8 | b[i + 3];
    // Start-of-frame markers lie between 0xC0 and 0xCF, but 0xC4, 0xC8 and 0xCC in that range are
    // not frames and have to be stepped over. 0xC0 alone is baseline; a progressive file has 0xC2
    // and leaves the flag false.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      f.baseline = marker == 0xC0;
      f.precision = b[i + 4];
      f.height = b[i + 5] << 8 | b[i + 6];
      f.width = b[i + 7] << 8 | b[i + 8];
      f.components = b[i + 9];
      return f;
    }
    // The stored length counts its own two bytes but not the two of the marker. A segment at 2
    // with length 16 puts the next marker at 20.
    i += 2 + length;
  }
  return f;
}

// Slide n is held by Img<n-1>, decoded at load into the size it is stored in; slide 8 is the
// one at 800 x 600. Each is a baseline 8-bit three-component (colour) JPEG.
TEST(SlideshowWindow, EachHolderHasItsSlide) {
  Slideshow s = Slideshow::Run();
  s.Start();
  for (int slide = 1; slide <= 15; ++slide) {
    SCOPED_TRACE(slide);
    // Slides are numbered from 1 and holders from 0, hence the "slide - 1" further down.
    JpegFrame frame = ReadFrame(assets::SlideJpeg(slide));
    EXPECT_TRUE(frame.baseline);
    EXPECT_EQ(frame.precision, 8);
    EXPECT_EQ(frame.components, 3);
    int width = slide == 8 ? 800 : 799, height = slide == 8 ? 600 : 599;
    EXPECT_EQ(frame.width, width);
    EXPECT_EQ(frame.height, height);

    const tk::PictureRef& p = s.image("Img" + std::to_string(slide - 1)).Picture();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), width);
    EXPECT_EQ(p->Height(), height);
    // A picture decoded as grey has three equal channels in each pixel. The loops sample every
    // seventh pixel both ways, at most 115 x 86 = 9890 of them, and stop at the first one whose
    // channels differ.
    bool colour = false;
    for (int y = 0; y < height && !colour; y += 7)
      for (int x = 0; x < width && !colour; x += 7) {
        auto rgb = p->Rgb(x, y);
        colour = rgb[0] != rgb[1] || rgb[1] != rgb[2];
      }
    EXPECT_TRUE(colour) << "decoded as grey";
  }
  // Fifteen different photographs.
  for (int a = 0; a < 15; ++a)
    for (int b = a + 1; b < 15; ++b)
      EXPECT_NE(s.window().Holder(a).Picture(), s.window().Holder(b).Picture());
}

}  // namespace
}  // namespace lumenfield
