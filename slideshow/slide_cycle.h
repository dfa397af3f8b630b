#pragma once
// The decisions of the slide cycle, apart from any window: which slide comes next, its holder
// and caption colour, where the caption goes, how big the display picture is, and the timer's
// interval.

#include <cstdint>
#include <string_view>

#include "assets/embedded.h"
#include "toolkit/control.h"

namespace lumenfield {

using assets::kSlideCount;
inline constexpr std::string_view kSlideCaption = "Lumenfield - Ketho, Zazovode";
// Every Preview tick ends with this interval, whatever the cycle time.
inline constexpr int32_t kPreviewIntervalMs = 3000;
// The caption's top edge lies this far above the bottom of the screen.
inline constexpr float kCaptionRise = 360;

// The slide after slideIndex: 0 (nothing shown yet) gives 1, 15 wraps to 1.
int16_t NextSlide(int16_t slideIndex);

struct SlideRow {
  int holder;  // n of the picture holder Img<n>
  tk::Color captionColor;
};
// The row of a slide 1..15 in the slide table.
SlideRow SlideTableRow(int16_t slide);

// The caption text of a slide; slide 0 has none.
std::string_view CaptionText(int16_t slide);

struct CaptionPlace {
  float left;
  float top;
};
// Centred horizontally on a screen W twips wide, its top 360 twips above the bottom of a screen
// H twips high, for a label L twips wide. The half twip of an odd W - L is kept.
CaptionPlace PlaceCaption(float screenWidth, float screenHeight, float labelWidth);

struct PictureSize {
  float width;
  float height;
};
// The display picture covers the screen in Run and a quarter of each side in Preview.
PictureSize DisplaySize(int32_t saverMode, float screenWidth, float screenHeight);

// 1000 x cycleSeconds, the timer's interval in milliseconds. Throws tk::RuntimeError, in words
// the user can act on, when that does not fit in the timer's 32-bit interval; settingsWhere
// names where the stored cycle time lives.
int32_t CycleMillisFor(int32_t cycleSeconds, std::string_view settingsEntry);

}  // namespace lumenfield
