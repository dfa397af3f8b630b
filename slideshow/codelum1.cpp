#include "slideshow/codelum1.h"

#include <span>
#include <vector>

#include "assets/embedded.h"
#include "slideshow/input_filter.h"
#include "slideshow/slide_cycle.h"
#include "toolkit/picture.h"
#include "toolkit/runtime.h"
#include "toolkit/text.h"

namespace lumenfield {

namespace {

struct HolderLayout {
  float left, top, width, height;
};
// Design rectangles of Img0 .. Img14; hidden, so they only matter to a designer.
constexpr HolderLayout kHolderLayout[kSlideCount] = {
    {2820, 120, 225, 495},  {3120, 120, 270, 495},  {3420, 120, 240, 495},  {3705, 120, 240, 495},
    {4020, 135, 240, 495},  {4305, 135, 255, 495},  {2805, 795, 270, 495},  {3150, 795, 270, 525},
    {3450, 795, 225, 525},  {3735, 810, 255, 525},  {4050, 780, 225, 540},  {4320, 780, 255, 555},
    {2835, 1455, 225, 525}, {3180, 1470, 195, 495}, {3495, 1470, 225, 495},
};

}  // namespace

codelum1::codelum1(Mainlum1& module)
    : tk::Form(module.Rt(), "codelum1"),
      module_(module),
      time0(*this, "time0"),
      Img14(*this, "Img14"),
      Img13(*this, "Img13"),
      Img12(*this, "Img12"),
      titlex(*this, "titlex"),
      Imgx(*this, "Imgx"),
      Img11(*this, "Img11"),
      Img10(*this, "Img10"),
      Img9(*this, "Img9"),
      Img8(*this, "Img8"),
      Img7(*this, "Img7"),
      Img6(*this, "Img6"),
      Img5(*this, "Img5"),
      Img4(*this, "Img4"),
      Img3(*this, "Img3"),
      Img2(*this, "Img2"),
      Img1(*this, "Img1"),
      Img0(*this, "Img0"),
      holders_{&Img0, &Img1, &Img2,  &Img3,  &Img4,  &Img5,  &Img6, &Img7,
               &Img8, &Img9, &Img10, &Img11, &Img12, &Img13, &Img14} {
  SetBorder(tk::BorderStyle::None);
  SetShowInTaskbar(false);
  // A screen saver covers everything and takes every key while it runs.
  SetTopMost(true);
  SetExclusiveInput(true);
  SetBackColor(tk::kBlack);
  SetDesignSize(2010, 0, 4815, 2235);
  SetDesignCaption("");

  time0.SetInterval(4);
  time0.SetTimerEnabled(true);
  time0.onTimer = [this] { time0_Timer(); };

  titlex.Move(1920, 2595, 630, 240);
  titlex.SetCaption("Label1");
  titlex.SetAlignment(tk::Alignment::Center);
  titlex.SetFont(tk::Font{.name = "MS Sans Serif",
                          .size = 9.75,
                          .weight = 400,
                          .italic = false,
                          .underline = false,
                          .strikeout = false,
                          .charset = 0});
  titlex.SetForeColor(tk::SystemColor(14));
  // The photograph shows around the caption's letters.
  titlex.SetTransparent(true);
  titlex.SetAutoSize(true);

  Imgx.Move(15, 15, 1665, 1065);
  Imgx.SetStretch(true);
  Imgx.SetVisible(false);

  for (int n = 0; n < kSlideCount; ++n) {
    tk::Image& holder = *holders_[static_cast<size_t>(n)];
    const HolderLayout& r = kHolderLayout[n];
    holder.Move(r.left, r.top, r.width, r.height);
    holder.SetStretch(true);
    holder.SetVisible(false);
  }
}

void codelum1::Form_Load() { LoadSlides(); }

// Decoded once, all fifteen at the same time so that the start waits for the slowest only;
// a later load of the same window keeps the pictures it has.
void codelum1::LoadSlides() {
  if (Img0.Picture()) return;
  std::vector<std::span<const unsigned char>> jpegs;
  jpegs.reserve(kSlideCount);
  for (int n = 1; n <= kSlideCount; ++n) jpegs.push_back(assets::SlideJpeg(n));
  std::vector<tk::PictureRef> pictures = tk::DecodeJpegs(jpegs);
  // Slide n is held by Img<n-1>.
  for (size_t i = 0; i < pictures.size(); ++i) holders_[i]->SetPicture(std::move(pictures[i]));
}

void codelum1::Form_Resize() {
  module_.cycleMillis = CycleMillisFor(module_.cycleSeconds, module_.SettingsEntryText());
  time0_Timer();
}

// One tick. Its move changes the window's size on the first tick, and the Resize that raises
// runs a nested tick inside the move; the counter then advances twice at the start.
void codelum1::time0_Timer() {
  tk::Runtime& rt = module_.Rt();
  float screenWidth = rt.ScreenWidth();
  float screenHeight = rt.ScreenHeight();
  Move(0, 0, screenWidth, screenHeight);
  if (time0.Interval() < 0) return;
  time0.SetInterval(module_.cycleMillis);
  Imgx.SetVisible(false);
  slideIndex = NextSlide(slideIndex);
  titlex.SetCaption(std::string(CaptionText(slideIndex)));
  // The label's width already follows its new text.
  CaptionPlace place = PlaceCaption(screenWidth, screenHeight, titlex.Width());
  titlex.SetTop(place.top);
  titlex.SetLeft(place.left);
  SlideRow row = SlideTableRow(slideIndex);
  titlex.SetForeColor(row.captionColor);
  // Shares the holder's picture: no pixels are copied.
  Imgx.SetPicture(holders_[static_cast<size_t>(row.holder)]->Picture());
  Imgx.SetHeight(screenHeight);
  Imgx.SetWidth(screenWidth);
  Imgx.SetVisible(true);
  if (module_.saverMode == kPreview) {
    time0.SetInterval(kPreviewIntervalMs);
    PictureSize size = DisplaySize(kPreview, screenWidth, screenHeight);
    Imgx.SetHeight(size.height);
    Imgx.SetWidth(size.width);
  }
}

void codelum1::Form_Unload(int16_t& /*cancel*/) {
  if (module_.saverMode == kRun) module_.Rt().Os().ShowCursor(-1);
}

void codelum1::Form_Click() {
  if (FilterInput(InputEvent::Click, module_.saverMode) == InputOutcome::End) Unload();
}

void codelum1::Form_DblClick() {
  if (FilterInput(InputEvent::DblClick, module_.saverMode) == InputOutcome::End) Unload();
}

void codelum1::Form_KeyDown(int16_t& /*keyCode*/, int16_t /*shift*/) {
  if (FilterInput(InputEvent::KeyDown, module_.saverMode) == InputOutcome::End) Unload();
}

void codelum1::Form_KeyPress(int16_t& /*keyAscii*/) {
  if (FilterInput(InputEvent::KeyPress, module_.saverMode) == InputOutcome::End) Unload();
}

void codelum1::Form_MouseDown(int16_t /*button*/, int16_t /*shift*/, float /*x*/, float /*y*/) {
  if (FilterInput(InputEvent::MouseDown, module_.saverMode) == InputOutcome::End) Unload();
}

void codelum1::Form_MouseMove(int16_t /*button*/, int16_t /*shift*/, float x, float y) {
  switch (FilterMouseMove(module_.saverMode, lastX, lastY, x, y)) {
    case InputOutcome::Record:
      // Nearest whole twip, halves to even; a pointer beyond the 16-bit range is held at it.
      lastX = tk::ToInt16(x);
      lastY = tk::ToInt16(y);
      break;
    case InputOutcome::End:
      Unload();
      break;
    case InputOutcome::Ignore:
      break;
  }
}

}  // namespace lumenfield
