#pragma once
// The observer's own connection to the display: it looks at the screen as a user would.

#include <cstdint>
#include <string>

struct _XDisplay;

namespace lumenfield::bench {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

class ScreenWatch {
 public:
  explicit ScreenWatch(const std::string& displayName);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // Whether most pixels of one row of the screen are no longer black: a picture shows there.
  // One small request, cheap enough to ask every millisecond.
  bool PictureInRow(int y, int x0, int x1);
  // A fingerprint of what an area of the screen shows.
  uint64_t Fingerprint(const Rect& area);
  // A mapped black top-level window, as a screen-saver host's preview window; its X id.
  unsigned long CreateHost(const Rect& rect);

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace lumenfield::bench
