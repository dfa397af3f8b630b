#include "toolkit/win32/win32_random.h"

namespace tk::win32 {

void Win32Random::Randomize() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  engine_.seed(seed);
}

double Win32Random::Rnd() {
  // The top 53 bits as a fraction: exactly representable, so never 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace tk::win32
