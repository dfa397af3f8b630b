#pragma once
// The pictures built into the program and the program's version.

#include <cstdint>
#include <span>

namespace lumenfield::assets {

constexpr int kSlideCount = 15;
constexpr int kIntroCount = 10;

// JPEG bytes of slide n, 1..15.
std::span<const unsigned char> SlideJpeg(int n);
// JPEG bytes of intro thumbnail k, 1..10.
std::span<const unsigned char> IntroJpeg(int k);

struct Version {
  int16_t major;
  int16_t minor;
  int16_t revision;
};
// The version of the version resource: 1.00.0001.
Version ProgramVersion();

}  // namespace lumenfield::assets
