#pragma once
// OS calls that do nothing and answer 0: for tests and benchmarks of a backend on its own.

#include "toolkit/services.h"

namespace tk {

class NullOs : public OsCalls {
 public:
  int32_t GetClientRect(int32_t, RECT32&) override { return 0; }
  int32_t GetWindowLongA(int32_t, int32_t) override { return 0; }
  int32_t SetWindowLongA(int32_t, int32_t, int32_t) override { return 0; }
  int32_t SetParent(int32_t, int32_t) override { return 0; }
  int32_t SetWindowPos(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
    return 0;
  }
  int32_t FindWindowA(const char*, const char*) override { return 0; }
  int32_t ShowCursor(int32_t) override { return 0; }
  int32_t IsWindow(int32_t) override { return 0; }
  int32_t ShellExecuteA(int32_t, const char*, const char*, const char*, const char*,
                        int32_t) override {
    return 0;
  }
};

}  // namespace tk
