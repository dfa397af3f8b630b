#include "toolkit/qt/windowless.h"

#include <QApplication>

#include "toolkit/controls.h"
#include "toolkit/qt/appearance.h"
#include "toolkit/qt/picture_image.h"

namespace tk::qt {

namespace {
void PaintImage(QPainter& painter, const Image& image, const Units& units) {
  if (!image.Picture()) return;
  const QImage& pixels = ImageOf(*image.Picture());
  QRect rect = units.ToPixels(image);
  if (rect.isEmpty()) return;
  if (image.Stretch()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, pixels);
  } else {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(rect.topLeft(), pixels);
    painter.restore();
  }
}

void PaintLabel(QPainter& painter, const Label& label, const Units& units) {
  QRectF rect(label.Left() / units.tx, label.Top() / units.ty, label.Width() / units.tx,
              label.Height() / units.ty);
  if (rect.isEmpty()) return;
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  if (!label.Transparent()) painter.fillRect(rect, ToQColor(label.BackColor()));
  painter.setFont(ToQFont(label.GetFont()));
  painter.setPen(label.Enabled()
                     ? ToQColor(label.ForeColor())
                     : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
  int align = Qt::AlignTop;
  switch (label.GetAlignment()) {
    case Alignment::Left:
      align |= Qt::AlignLeft;
      break;
    case Alignment::Right:
      align |= Qt::AlignRight;
      break;
    case Alignment::Center:
      align |= Qt::AlignHCenter;
      break;
  }
  painter.drawText(rect, align, QString::fromStdString(label.Caption()));
  painter.restore();
}
}  // namespace

void PaintWindowless(QPainter& painter, const Container& container, const Units& units) {
  const auto& children = container.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const Control* c = *it;
    if (!c->IsWindowless() || !c->Visible()) continue;
    if (c->Kind() == ControlKind::Image)
      PaintImage(painter, static_cast<const Image&>(*c), units);
    else
      PaintLabel(painter, static_cast<const Label&>(*c), units);
  }
}

}  // namespace tk::qt
