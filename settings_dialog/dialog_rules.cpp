/*
 * Builds the dialog's texts and brings raw numbers into range, from arguments and build-time
 * constants alone, so nothing carries over between calls.
 */
#include "settings_dialog/dialog_rules.h"

#include "toolkit/error.h"
#include "toolkit/text.h"

#ifndef LUMENFIELD_MAKER_HOST
#error "LUMENFIELD_MAKER_HOST must name the host of the maker's web page"
#endif

namespace lumenfield {

std::string FrameCaption(int16_t first, int16_t second) {
  return std::string(kMakerName) + tk::Str(first) + "." + tk::Str(second);
}

int32_t ClampCycleSeconds(int32_t seconds) {
  // With limits of 2 and 900, 1000 becomes 900 and -5 becomes 2.
  if (seconds > kMaxCycleSeconds) return kMaxCycleSeconds;
  if (seconds < kMinCycleSeconds) return kMinCycleSeconds;
  return seconds;
}

int32_t ThumbnailNumber(double r) {
  // The negated test also turns NaN away.
  if (!(r >= 0.0 && r < 1.0))
    throw tk::RuntimeError("The random-number source gave " + std::to_string(r) +
                           ", which lies outside 0 <= r < 1.");
  // For r = 0.37 the sum is 4.7 and the result 4; r = 0 gives 1.
  return static_cast<int32_t>(tk::Floor(r * 10.0 + 1.0));
}

std::string MakerAddress(std::string_view host) {
  return "http://" + std::string(host) + std::string(kMakerPagePath);
}

std::string_view MakerHost() { return LUMENFIELD_MAKER_HOST; }

}  // namespace lumenfield
