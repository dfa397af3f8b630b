/*
 * Paints the frame and the picture box and handles clicks and Enter for a form's child widgets.
 * Painting reads the model objects afresh, so most changes need only a repaint; the picture box's
 * border style is set apart, through ApplyBorder. The frame turns a press and its release into one
 * ClickIn call through the shared link. Once the link's pointers are cleared, the widgets may live
 * a little longer but no longer read the model to paint or report clicks.
 */
#include "toolkit/qt/control_widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/qt/appearance.h"
#include "toolkit/qt/picture_image.h"
#include "toolkit/qt/windowless.h"

namespace tk::qt {

FrameWidget::FrameWidget(Link link, Frame& frame, QWidget* parent)
    : QWidget(parent), link_(std::move(link)), frame_(frame) {
  // Qt erases nothing beforehand with this set, so paintEvent has to cover the whole rectangle;
  // its first fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrameWidget::paintEvent(QPaintEvent*) {
  if (!link_->form) return;
  QPainter painter(this);
  QColor back = ToQColor(frame_.BackColor());
  painter.fillRect(rect(), back);
  QFont font = ToQFont(frame_.GetFont());
  QFontMetrics metrics(font);
  // The outline runs through the middle of the caption's line.
  int lineY = metrics.height() / 2;
  // An outline reaches one pixel past its box's size: at width 100 the box is 98 wide and covers x
  // 0 to 98, and the shifted copy ends at 99, the last column.
  QRect box(0, lineY, width() - 2, height() - lineY - 2);
  const QPalette& pal = QApplication::palette();
  painter.setPen(pal.color(QPalette::Active, QPalette::Mid));
  painter.drawRect(box);
  painter.setPen(pal.color(QPalette::Active, QPalette::Light));
  painter.drawRect(box.translated(1, 1));
  QString caption = QString::fromStdString(frame_.Caption());
  if (!caption.isEmpty()) {
    QRect text(kCaptionIndent, 0, metrics.horizontalAdvance(caption) + 2, metrics.height());
    // Breaks the outline behind the caption, so it must come after both drawRect calls.
    painter.fillRect(text, back);
    painter.setFont(font);
    painter.setPen(frame_.Enabled() ? ToQColor(frame_.ForeColor())
                                    : pal.color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, caption);
  }
  PaintWindowless(painter, frame_);
}

void FrameWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  afterDouble_ = false;
  event->accept();
}

void FrameWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  pressed_ = true;
  afterDouble_ = true;
  event->accept();
}

void FrameWidget::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the frame is no click. pressed_ stays set until the last button is up.
  bool click = pressed_ && !afterDouble_ && rect().contains(event->position().toPoint());
  if (event->buttons() == Qt::NoButton) pressed_ = false;
  afterDouble_ = false;
  FormEvents* events = link_->events;
  if (!events || !click) return;
  QPointF p = event->position();
  // A click over one of the frame's labels goes to that label when it has a handler.
  events->ClickIn(frame_, p.x(), p.y());
}

PictureBoxWidget::PictureBoxWidget(Link link, const PictureBox& box, QWidget* parent)
    : QFrame(parent), link_(std::move(link)), box_(box) {
  setAutoFillBackground(true);
  ApplyBorder();
}

void PictureBoxWidget::ApplyBorder() {
  if (box_.Border())
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  else
    setFrameStyle(QFrame::NoFrame);
}

void PictureBoxWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!link_->form || !box_.Picture()) return;
  // At the picture's own size from the top-left corner, cut at the edges; never scaled.
  QPainter painter(this);
  QRect inside = contentsRect();
  painter.setClipRect(inside);
  painter.drawImage(inside.topLeft(), ImageOf(*box_.Picture()));
}

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
  // Enter presses the button that has the focus, as Space does.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A held Enter clicks once. Its repeats are swallowed too, or they would go up to the form
    // window, where Enter presses the default button.
    if (!event->isAutoRepeat()) click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace tk::qt
