#pragma once
// Windows inside other programs' windows: the style word, the owner, the parent and the
// placing calls, on our own windows directly and on foreign ones, and the watch that ends an
// embedded window of ours when its host goes.

#include <cstdint>
#include <map>

#include "toolkit/runtime.h"
#include "toolkit/services.h"
#include "toolkit/x11/host_watch.h"

namespace tk::x11 {

class X11Platform;

class Embedding {
 public:
  explicit Embedding(X11Platform& platform);
  void Attach(Runtime& rt) { rt_ = &rt; }

  int32_t GetClientRect(int32_t hWnd, RECT32& rect);
  int32_t GetWindowLongA(int32_t hWnd, int32_t index);
  int32_t SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong);
  int32_t SetParent(int32_t hWndChild, int32_t hWndNewParent);
  int32_t SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y, int32_t cx,
                       int32_t cy, int32_t flags);
  // Whether a window was given a parent here (so it is no top-level window).
  bool Embedded(int32_t hWnd) const { return parents_.contains(hWnd); }

 private:
  X11Platform& platform_;
  Runtime* rt_ = nullptr;
  std::map<int32_t, int32_t> styles_;   // emulated style word per window
  std::map<int32_t, int32_t> owners_;   // window -> owner (transient-for)
  std::map<int32_t, int32_t> parents_;  // window -> parent given by SetParent
  // Captures this object: lives and dies with it.
  HostWatch watch_;
};

}  // namespace tk::x11
