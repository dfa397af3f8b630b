#pragma once
// What the widgets of one window share with its peer: the window and the events they report
// to (both null once the peer is gone, as the widgets may outlive it until Qt deletes them)
// and the scale.

#include <QRect>
#include <memory>

#include "toolkit/drawing.h"
#include "toolkit/form.h"

namespace tk::qt {

struct Units {
  float tx = 15;  // twips per pixel
  float ty = 15;
};

inline QRect ToQRect(const PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); }
inline PixelRect ToPixelRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

struct PeerLink {
  Form* form = nullptr;
  FormEvents* events = nullptr;
  Units units;
};

using Link = std::shared_ptr<PeerLink>;

}  // namespace tk::qt
