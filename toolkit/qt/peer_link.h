#pragma once
// What the widgets of one window share with its peer: the window they feed input to (null
// once the peer is gone, as the widgets may outlive it until Qt deletes them) and the scale.

#include <QRect>
#include <cmath>
#include <memory>

#include "toolkit/form.h"

namespace tk::qt {

struct Units {
  float tx = 15;  // twips per pixel
  float ty = 15;
  QRect ToPixels(float left, float top, float width, float height) const {
    return QRect(static_cast<int>(std::lround(left / tx)), static_cast<int>(std::lround(top / ty)),
                 static_cast<int>(std::lround(width / tx)),
                 static_cast<int>(std::lround(height / ty)));
  }
  // Pixels (as Qt reports them) to twips, the model's unit.
  float TwipsX(double pixels) const { return static_cast<float>(pixels) * tx; }
  float TwipsY(double pixels) const { return static_cast<float>(pixels) * ty; }
  QRect ToPixels(const Control& c) const {
    return ToPixels(c.Left(), c.Top(), c.Width(), c.Height());
  }
};

struct PeerLink {
  Form* form = nullptr;
  Units units;
};

using Link = std::shared_ptr<PeerLink>;

}  // namespace tk::qt
