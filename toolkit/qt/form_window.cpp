#include "toolkit/qt/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/qt/key_codes.h"
#include "toolkit/qt/windowless.h"

namespace tk::qt {

namespace {
constexpr size_t kRememberedGeometries = 8;
constexpr int kGrabRetryMs = 50;
constexpr int kGrabTries = 60;
}  // namespace

FormWindow::FormWindow(Link link, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), link_(std::move(link)) {
  // We paint every pixel ourselves, starting with the back colour, so no default
  // background ever shows (a black window must never flash white).
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  setMouseTracking(true);
  grabRetry_.setInterval(kGrabRetryMs);
  connect(&grabRetry_, &QTimer::timeout, this, [this] {
    QWindow* w = windowHandle();
    if ((w && w->setKeyboardGrabEnabled(true)) || ++grabTries_ >= kGrabTries) grabRetry_.stop();
  });
}

void FormWindow::ApplyGeometry(const QRect& rect, bool fixedSize) {
  applying_ = true;
  if (fixedSize) setFixedSize(rect.size());
  setGeometry(rect);
  applying_ = false;
  requested_.push_back(rect);
  if (requested_.size() > kRememberedGeometries) requested_.pop_front();
}

void FormWindow::SetBackground(const QColor& color) {
  background_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
  update();
}

void FormWindow::TakeKeyboard() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  grabTries_ = 0;
  QWindow* w = windowHandle();
  if (w && w->setKeyboardGrabEnabled(true)) return;
  grabRetry_.start();
}

void FormWindow::GiveUpKeyboard() {
  grabRetry_.stop();
  if (QWindow* w = windowHandle()) w->setKeyboardGrabEnabled(false);
}

void FormWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  if (Form* f = link_->form) PaintWindowless(painter, *f, link_->units);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  Form* f = link_->form;
  if (!f) return;
  pressed_ = true;
  afterDouble_ = false;
  QPointF p = event->position();
  f->InputMouseDown(ButtonsOf(event->button()), ShiftStateOf(event->modifiers()),
                    link_->units.TwipsX(p.x()), link_->units.TwipsY(p.y()));
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  Form* f = link_->form;
  bool click = pressed_ && !afterDouble_ && rect().contains(event->position().toPoint());
  if (event->buttons() == Qt::NoButton) pressed_ = false;
  afterDouble_ = false;
  if (!f || !click) return;
  QPointF p = event->position();
  f->InputClick(link_->units.TwipsX(p.x()), link_->units.TwipsY(p.y()));
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  Form* f = link_->form;
  if (!f) return;
  pressed_ = true;
  afterDouble_ = true;
  QPointF p = event->position();
  f->InputDblClick(link_->units.TwipsX(p.x()), link_->units.TwipsY(p.y()));
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  Form* f = link_->form;
  if (!f) return;
  QPointF p = event->position();
  f->InputMouseMove(ButtonsOf(event->buttons()), ShiftStateOf(event->modifiers()),
                    link_->units.TwipsX(p.x()), link_->units.TwipsY(p.y()));
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  Form* f = link_->form;
  if (!f) return;
  // Keys reach the window's handlers only when no control of it has the focus.
  QWidget* focus = focusWidget();
  if (focus && focus != this) {
    // A key a child control left alone: Enter presses the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PressDefaultButton())
      return;
    event->ignore();
    return;
  }
  auto ascii = KeyAsciiOf(*event);
  f->InputKeyDown(VirtualKeyOf(*event), ShiftStateOf(*event));
  // The key-down handler may have unloaded the window; the form then ignores the press.
  if (ascii && link_->form) link_->form->InputKeyPress(*ascii);
}

bool FormWindow::PressDefaultButton() {
  Form* f = link_->form;
  if (!f) return false;
  for (Control* c : f->AllControls()) {
    if (c->Kind() != ControlKind::CommandButton) continue;
    auto* b = static_cast<CommandButton*>(c);
    if (b->isDefault && b->Visible() && b->Enabled()) {
      f->InputPress(*b);
      return true;
    }
  }
  return false;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The window goes when the form unloads it, not when Qt closes it.
  event->ignore();
  if (Form* f = link_->form) f->InputClose();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  Form* f = link_->form;
  if (!f || applying_) return;
  QSize s = event->size();
  auto echo = std::find_if(requested_.begin(), requested_.end(),
                           [&](const QRect& r) { return r.size() == s; });
  if (echo != requested_.end()) {
    requested_.erase(requested_.begin(), echo + 1);
    return;
  }
  f->PlatformResized(link_->units.TwipsX(s.width()), link_->units.TwipsY(s.height()));
}

void FormWindow::moveEvent(QMoveEvent*) {
  Form* f = link_->form;
  if (!f || applying_) return;
  QPoint p = geometry().topLeft();
  auto echo = std::find_if(requested_.begin(), requested_.end(),
                           [&](const QRect& r) { return r.topLeft() == p; });
  if (echo != requested_.end()) return;
  f->PlatformMoved(link_->units.TwipsX(p.x()), link_->units.TwipsY(p.y()));
}

}  // namespace tk::qt
