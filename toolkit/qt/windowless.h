#pragma once
// Labels and images have no window of their own: their container paints them.

#include <QPainter>

#include "toolkit/control.h"
#include "toolkit/qt/peer_link.h"

namespace tk::qt {

// Paints the visible windowless children of a container, last first, so that the first
// control in control order ends up on top.
void PaintWindowless(QPainter& painter, const Container& container, const Units& units);

}  // namespace tk::qt
