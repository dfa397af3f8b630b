/*
 * Serves the built-in JPEG tables by number, counted from 1, and the version from build-time
 * macros; a number outside a table throws std::out_of_range.
 */
#include "assets/embedded.h"

#include <stdexcept>

#include "assets/version.h"

namespace lumenfield::assets {

extern const std::span<const unsigned char> kSlideJpegs[kSlideCount];
extern const std::span<const unsigned char> kIntroJpegs[kIntroCount];

std::span<const unsigned char> SlideJpeg(int n) {
  if (n < 1 || n > kSlideCount) throw std::out_of_range("no such slide");
  // Numbers start at 1, elements at 0: slide 15 is element 14.
  return kSlideJpegs[n - 1];
}

std::span<const unsigned char> IntroJpeg(int k) {
  if (k < 1 || k > kIntroCount) throw std::out_of_range("no such thumbnail");
  return kIntroJpegs[k - 1];
}

Version ProgramVersion() {
  return {LUMENFIELD_VERSION_MAJOR, LUMENFIELD_VERSION_MINOR, LUMENFIELD_VERSION_REVISION};
}

}  // namespace lumenfield::assets
