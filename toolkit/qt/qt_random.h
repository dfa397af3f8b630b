#pragma once
// Random numbers for the program: a 64-bit Mersenne twister seeded from the system.

#include <random>

#include "toolkit/services.h"

namespace tk::qt {

class QtRandom : public RandomSource {
 public:
  void Randomize() override;
  double Rnd() override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace tk::qt
