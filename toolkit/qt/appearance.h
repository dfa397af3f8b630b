#pragma once
// The toolkit's fonts and colours as Qt sees them.

#include <QColor>
#include <QFont>
#include <QPalette>

#include "toolkit/control.h"

namespace tk::qt {

// The installed face that stands in for a face the system lacks.
QString FaceFor(const std::string& name);
QFont ToQFont(const Font& font);
// A fixed colour as it is; a system colour from the application's palette.
QColor ToQColor(Color color);

}  // namespace tk::qt
