#include "toolkit/x11/server_pictures.h"

#include <algorithm>
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

namespace tk::x11 {

namespace {
constexpr int kDepth = 24;  // x8r8g8b8: the pictures' own BGRX bytes on a little-endian client
}

ServerPictures::ServerPictures(Display* display) : display_(display) {}

ServerPictures::~ServerPictures() {
  for (auto& [p, e] : entries_) {
    XRenderFreePicture(display_, e.render);
    XFreePixmap(display_, e.pixmap);
  }
  if (gc_) XFreeGC(display_, static_cast<GC>(gc_));
}

bool ServerPictures::Uploaded(const Picture* picture) const {
  auto it = entries_.find(picture);
  return it != entries_.end() && !it->second.owner.expired();
}

void ServerPictures::FreeGone() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      XRenderFreePicture(display_, it->second.render);
      XFreePixmap(display_, it->second.pixmap);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ServerPictures::Upload(const PictureRef& picture) {
  if (picture) EntryFor(picture);
}

ServerPictures::Entry& ServerPictures::EntryFor(const PictureRef& picture) {
  if (auto it = entries_.find(picture.get()); it != entries_.end()) {
    if (!it->second.owner.expired()) return it->second;
    XRenderFreePicture(display_, it->second.render);
    XFreePixmap(display_, it->second.pixmap);
    entries_.erase(it);
  }
  FreeGone();
  Window root = DefaultRootWindow(display_);
  auto width = static_cast<unsigned>(std::max(picture->Width(), 1));
  auto height = static_cast<unsigned>(std::max(picture->Height(), 1));
  Pixmap pixmap = XCreatePixmap(display_, root, width, height, kDepth);
  if (!gc_) gc_ = XCreateGC(display_, pixmap, 0, nullptr);
  if (picture->Width() > 0 && picture->Height() > 0) {
    // The picture's own bytes, sent as they are: no copy on our side.
    XImage image{};
    image.width = picture->Width();
    image.height = picture->Height();
    image.format = ZPixmap;
    image.data = const_cast<char*>(reinterpret_cast<const char*>(picture->Bgrx()));
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = kDepth;
    image.bytes_per_line = picture->Width() * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    XInitImage(&image);
    XPutImage(display_, pixmap, static_cast<GC>(gc_), &image, 0, 0, 0, 0, width, height);
  }
  XRenderPictureAttributes attributes{};
  attributes.repeat = RepeatPad;  // the edges are not blended with black when stretched
  ::Picture render =
      XRenderCreatePicture(display_, pixmap, XRenderFindStandardFormat(display_, PictStandardRGB24),
                           CPRepeat, &attributes);
  XRenderSetPictureFilter(display_, render, FilterBilinear, nullptr, 0);
  return entries_[picture.get()] = Entry{picture, pixmap, render};
}

void ServerPictures::Draw(const PictureRef& picture, unsigned long target, int x, int y, int width,
                          int height, bool stretch) {
  if (!picture || width <= 0 || height <= 0 || picture->Width() <= 0 || picture->Height() <= 0)
    return;
  Entry& e = EntryFor(picture);
  XTransform t{};
  t.matrix[0][0] =
      stretch ? XDoubleToFixed(static_cast<double>(picture->Width()) / width) : XDoubleToFixed(1);
  t.matrix[1][1] =
      stretch ? XDoubleToFixed(static_cast<double>(picture->Height()) / height) : XDoubleToFixed(1);
  t.matrix[2][2] = XDoubleToFixed(1);
  XRenderSetPictureTransform(display_, e.render, &t);
  int w = stretch ? width : std::min(width, picture->Width());
  int h = stretch ? height : std::min(height, picture->Height());
  XRenderComposite(display_, PictOpSrc, e.render, 0, target, 0, 0, 0, 0, x, y,
                   static_cast<unsigned>(w), static_cast<unsigned>(h));
}

}  // namespace tk::x11
