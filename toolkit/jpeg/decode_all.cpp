// Decoding several pictures at once, with whichever decoder the platform has.
#include <exception>
#include <thread>

#include "toolkit/picture.h"

namespace tk {

std::vector<PictureRef> DecodeJpegs(const std::vector<std::span<const unsigned char>>& all) {
  std::vector<PictureRef> out(all.size());
  std::vector<std::exception_ptr> errors(all.size());
  {
    // Leaving this block joins the threads, so both vectors are complete before they are read.
    // Each thread writes only its own slot, which needs no lock.
    std::vector<std::jthread> workers;
    workers.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i)
      workers.emplace_back([&, i] {
        try {
          out[i] = DecodeJpeg(all[i]);
        } catch (...) {
          errors[i] = std::current_exception();
        }
      });
  }
  // With several failures, the first in input order is thrown.
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
  return out;
}

}  // namespace tk
