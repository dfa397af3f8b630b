#pragma once
// The display counter of ShowCursor: while it is below 0 the cursor is blank over our windows.

#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/x11/connection.h"

namespace tk::x11 {

class CursorCount {
 public:
  explicit CursorCount(Connection& connection);
  ~CursorCount();
  CursorCount(const CursorCount&) = delete;
  CursorCount& operator=(const CursorCount&) = delete;

  // ShowCursor: one up for a nonzero argument, one down for 0; the new count.
  int32_t Show(int32_t show);
  bool Hidden() const { return count_ < 0; }
  // Our X windows: each shows the blank cursor while the count is below 0, also one made later.
  void Add(XWindowId window);
  void Remove(XWindowId window);
  // Told whenever the cursor becomes hidden or shown again (the widget toolkit's windows).
  std::function<void(bool hidden)> onChange;

 private:
  void Apply(XWindowId window);
  Connection& connection_;
  int32_t count_ = 0;
  unsigned long blank_ = 0;
  std::vector<XWindowId> windows_;
};

}  // namespace tk::x11
