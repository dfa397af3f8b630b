#include "toolkit/qt/qt_random.h"

namespace tk::qt {

void QtRandom::Randomize() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  engine_.seed(seed);
}

double QtRandom::Rnd() {
  // The top 53 bits as a fraction: exactly representable, so never 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace tk::qt
