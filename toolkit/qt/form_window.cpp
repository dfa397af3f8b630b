#include "toolkit/qt/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "toolkit/controls.h"
#include "toolkit/qt/key_codes.h"
#include "toolkit/qt/windowless.h"

namespace tk::qt {

namespace {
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
  if (fixedSize) setFixedSize(rect.size());
  setGeometry(rect);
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
  if (Form* f = link_->form) PaintWindowless(painter, *f);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  FormEvents* events = link_->events;
  if (!events) return;
  pressed_ = true;
  afterDouble_ = false;
  QPointF p = event->position();
  events->MouseDown(ButtonsOf(event->button()), ShiftStateOf(event->modifiers()), p.x(), p.y());
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  FormEvents* events = link_->events;
  bool click = pressed_ && !afterDouble_ && rect().contains(event->position().toPoint());
  if (event->buttons() == Qt::NoButton) pressed_ = false;
  afterDouble_ = false;
  if (!events || !click) return;
  QPointF p = event->position();
  events->Click(p.x(), p.y());
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  FormEvents* events = link_->events;
  if (!events) return;
  pressed_ = true;
  afterDouble_ = true;
  QPointF p = event->position();
  events->DblClick(p.x(), p.y());
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  FormEvents* events = link_->events;
  if (!events) return;
  QPointF p = event->position();
  events->MouseMove(ButtonsOf(event->buttons()), ShiftStateOf(event->modifiers()), p.x(), p.y());
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  Form* f = link_->form;
  if (!f) return;
  // Keys reach the window's handlers only when no control of it has the focus.
  QWidget* focus = focusWidget();
  if (focus && focus != this) {
    // A key a child control left alone: Enter presses the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      if (CommandButton* button = f->DefaultButton()) {
        link_->events->Press(*button);
        return;
      }
    }
    event->ignore();
    return;
  }
  auto ascii = KeyAsciiOf(*event);
  link_->events->KeyDown(VirtualKeyOf(*event), ShiftStateOf(*event));
  // The key-down handler may have unloaded the window and its peer with it.
  if (ascii && link_->events) link_->events->KeyPress(*ascii);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The window goes when the form unloads it, not when Qt closes it.
  event->ignore();
  if (FormEvents* events = link_->events) events->CloseRequested();
}

// Every place Qt reports, our own pushes included: the core tells echoes from news.
void FormWindow::resizeEvent(QResizeEvent*) { ReportPlace(); }
void FormWindow::moveEvent(QMoveEvent*) { ReportPlace(); }

void FormWindow::ReportPlace() {
  if (FormEvents* events = link_->events) events->Placed(ToPixelRect(geometry()));
}

}  // namespace tk::qt
