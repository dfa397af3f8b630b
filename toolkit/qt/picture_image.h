#pragma once
// A decoded picture as a QImage, made once per picture and kept in its backend cache.

#include <QImage>

#include "toolkit/picture.h"

namespace tk::qt {

// Wraps the picture's own pixels: nothing is copied, so the picture must outlive the painting.
const QImage& ImageOf(const Picture& picture);

}  // namespace tk::qt
