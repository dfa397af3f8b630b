#pragma once
// A fresh X server for each run, so that no run inherits another's memory or caches.

#include <sys/types.h>

#include <string>

namespace lumenfield::bench {

class Xvfb {
 public:
  // Black root window, 24-bit colour, 96 DPI; returns once it accepts connections.
  Xvfb(int width, int height);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  pid_t Pid() const { return pid_; }
  const std::string& DisplayName() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace lumenfield::bench
