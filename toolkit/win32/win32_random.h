#pragma once
// Random numbers seeded from the system's entropy.

#include <cstdint>
#include <random>

#include "toolkit/services.h"

namespace tk::win32 {

class Win32Random : public RandomSource {
 public:
  void Randomize() override;
  double Rnd() override;

 private:
  std::mt19937_64 engine_{0x5EED};
};

}  // namespace tk::win32
