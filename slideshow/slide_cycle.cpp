/*
 * Pure calculations behind the slideshow's timer tick: NextSlide's result picks the caption text
 * and the table row, and the label's width after that text is set gives its place. CycleMillisFor
 * runs apart from the tick, on a resize, and supplies the interval the next tick sets.
 */
#include "slideshow/slide_cycle.h"

#include <string>

#include "startup/Mainlum1.h"
#include "toolkit/error.h"
#include "toolkit/text.h"

namespace lumenfield {

int16_t NextSlide(int16_t slideIndex) {
  // 32 bits hold 32767 + 1, which restarts at 1 just as 15 + 1 does; a negative index also gives
  // 1.
  int32_t next = slideIndex + 1;
  return next > kSlideCount || next < 1 ? 1 : static_cast<int16_t>(next);
}

SlideRow SlideTableRow(int16_t slide) {
  bool white = slide == 1 || slide == 5 || slide == 6;
  // Slides count from 1 and holders from 0: slide 5 gives holder 4. The range is not checked here,
  // and slide 0 would give holder -1.
  return {slide - 1, white ? tk::kWhite : tk::kBlack};
}

std::string_view CaptionText(int16_t slide) {
  return slide >= 1 && slide <= kSlideCount ? kSlideCaption : std::string_view();
}

CaptionPlace PlaceCaption(float screenWidth, float screenHeight, float labelWidth) {
  double top = static_cast<double>(screenHeight) - kCaptionRise;
  double left = (static_cast<double>(screenWidth) - static_cast<double>(labelWidth)) / 2;
  return {static_cast<float>(left), static_cast<float>(top)};
}

PictureSize DisplaySize(int32_t saverMode, float screenWidth, float screenHeight) {
  if (saverMode != kPreview) return {screenWidth, screenHeight};
  return {static_cast<float>(static_cast<double>(screenWidth) / 4),
          static_cast<float>(static_cast<double>(screenHeight) / 4)};
}

int32_t CycleMillisFor(int32_t cycleSeconds, std::string_view settingsEntry) {
  try {
    // 2147483 seconds still fit, as 2147483000; 2147484 throw. A negative product that fits is
    // returned unchanged.
    return tk::CheckedMul32(cycleSeconds, 1000);
  } catch (const tk::RuntimeError&) {
    throw tk::RuntimeError(
        "The stored cycle time of " + tk::Str(cycleSeconds) +
        " seconds is too long for the slideshow: its timer counts milliseconds in a 32-bit "
        "number, and 1000 times " +
        tk::Str(cycleSeconds) + " does not fit in it (the most is 2147483647). The cycle time is " +
        std::string(settingsEntry) +
        ". Open the screen saver's settings and press OK to store a cycle time from " +
        tk::Str(kMinCycleSeconds) + " to " + tk::Str(kMaxCycleSeconds) + " seconds.");
  }
}

}  // namespace lumenfield
