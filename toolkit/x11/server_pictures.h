#pragma once
// Pictures kept in the X server: one pixmap each, uploaded once, drawn scaled by the server
// (XRender, bilinear) whenever and at whatever size a window shows them.

#include <memory>
#include <unordered_map>

#include "toolkit/picture.h"

struct _XDisplay;

namespace tk::x11 {

class ServerPictures {
 public:
  explicit ServerPictures(_XDisplay* display);
  ~ServerPictures();
  ServerPictures(const ServerPictures&) = delete;
  ServerPictures& operator=(const ServerPictures&) = delete;

  // Uploads the picture unless it is in the server already; kept while the picture lives.
  void Upload(const PictureRef& picture);
  bool Uploaded(const Picture* picture) const;
  // Draws the picture into `target` (an XRender picture) stretched to the rectangle, or
  // unscaled from its top-left corner and cut at its edges. Uploads it first when needed.
  void Draw(const PictureRef& picture, unsigned long target, int x, int y, int width, int height,
            bool stretch);

 private:
  struct Entry {
    std::weak_ptr<const Picture> owner;
    unsigned long pixmap = 0;
    unsigned long render = 0;
  };
  Entry& EntryFor(const PictureRef& picture);
  void FreeGone();
  _XDisplay* display_;
  void* gc_ = nullptr;
  std::unordered_map<const Picture*, Entry> entries_;
};

}  // namespace tk::x11
