#include "toolkit/qt/appearance.h"

#include <QApplication>
#include <algorithm>

#include "toolkit/x11/faces.h"

namespace tk::qt {

QString FaceFor(const std::string& name) {
  // The same face as the X11 half draws in.
  return QString::fromStdString(x11::FaceFor(name));
}

QFont ToQFont(const Font& font) {
  QFont f(FaceFor(font.name));
  f.setPointSizeF(font.size > 0 ? font.size : 8.25);
  f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikeout);
  return f;
}

namespace {
QPalette::ColorRole RoleOfSystemColor(int n) {
  switch (n) {
    case 0:   // scroll bar
    case 15:  // button face
      return QPalette::Button;
    case 1:   // desktop
    case 12:  // application workspace
    case 16:  // button shadow
      return QPalette::Mid;
    case 2:   // active caption
    case 13:  // highlight
      return QPalette::Highlight;
    case 3:  // inactive caption
      return QPalette::Midlight;
    case 5:  // window background
      return QPalette::Base;
    case 6:   // window frame
    case 21:  // 3D dark shadow
      return QPalette::Shadow;
    case 7:  // menu text
      return QPalette::WindowText;
    case 8:   // window text
    case 19:  // inactive caption text
      return QPalette::Text;
    case 9:   // caption text
    case 14:  // highlight text
      return QPalette::HighlightedText;
    case 17:  // grey text
      return QPalette::PlaceholderText;
    case 18:  // button text
      return QPalette::ButtonText;
    case 20:  // button highlight
      return QPalette::Light;
    case 22:  // 3D light
      return QPalette::Midlight;
    case 23:  // tooltip text
      return QPalette::ToolTipText;
    case 24:  // tooltip background
      return QPalette::ToolTipBase;
    default:  // 4 menu, 10/11 borders and the rest: the window's own background
      return QPalette::Window;
  }
}
}  // namespace

QColor ToQColor(Color color) {
  if (IsSystemColor(color))
    return QApplication::palette().color(QPalette::Active,
                                         RoleOfSystemColor(static_cast<int>(color & 0xFFu)));
  return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                static_cast<int>((color >> 16) & 0xFFu));
}

}  // namespace tk::qt
