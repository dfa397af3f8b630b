/*
 * Paints a container's windowless items with the caller's painter, in the order WindowlessDrawing
 * lists them, so a later item covers an earlier one where they overlap. Pictures draw from the
 * QImage cached on the picture, text from the item's own font and colours. Both work in the pixel
 * rectangle the item carries.
 */
#include "toolkit/qt/windowless.h"

#include <QApplication>

#include "toolkit/drawing.h"
#include "toolkit/qt/appearance.h"
#include "toolkit/qt/peer_link.h"
#include "toolkit/qt/picture_image.h"

namespace tk::qt {

namespace {
void PaintPicture(QPainter& painter, const DrawItem& item) {
  const QImage& pixels = ImageOf(*item.picture);
  QRect rect = ToQRect(item.rect);
  if (item.stretch) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, pixels);
  } else {
    painter.save();
    // Unstretched pixels keep their size, so a picture 100 pixels wide in an item 60 wide loses
    // its right 40. Intersecting keeps whatever clip the caller had set.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(rect.topLeft(), pixels);
    painter.restore();
  }
}

Qt::Alignment ToQtAlignment(Alignment a) {
  switch (a) {
    case Alignment::Left:
      break;
    case Alignment::Right:
      return Qt::AlignRight;
    case Alignment::Center:
      return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

void PaintText(QPainter& painter, const DrawItem& item) {
  QRect rect = ToQRect(item.rect);
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  if (!item.transparent) painter.fillRect(rect, ToQColor(item.backColor));
  painter.setFont(ToQFont(item.font));
  painter.setPen(item.enabled
                     ? ToQColor(item.foreColor)
                     : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
  // Without a word-wrap flag, lines break only at newlines in the text.
  painter.drawText(rect, Qt::AlignTop | ToQtAlignment(item.alignment),
                   QString::fromStdString(item.text));
  painter.restore();
}
}  // namespace

void PaintWindowless(QPainter& painter, const Container& container) {
  for (const DrawItem& item : WindowlessDrawing(container)) {
    if (item.what == DrawItem::What::Picture)
      PaintPicture(painter, item);
    else
      PaintText(painter, item);
  }
}

}  // namespace tk::qt
