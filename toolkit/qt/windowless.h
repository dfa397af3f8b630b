#pragma once
// Labels and images have no window of their own: their container paints them, as the core
// lists them.

#include <QPainter>

#include "toolkit/control.h"

namespace tk::qt {

// Paints what the core lists for the container's windowless children, in its order.
void PaintWindowless(QPainter& painter, const Container& container);

}  // namespace tk::qt
