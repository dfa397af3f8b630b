#pragma once
// The top-level widget of a window: paints its background and its windowless controls,
// turns pointer and key input into the window's events and reports where it now is.

#include <QTimer>
#include <QWidget>

#include "toolkit/qt/peer_link.h"

namespace tk::qt {

class FormWindow : public QWidget {
 public:
  FormWindow(Link link, Qt::WindowFlags flags);

  // Places the window where the model has it.
  void ApplyGeometry(const QRect& rect, bool fixedSize);
  void SetBackground(const QColor& color);
  // Keeps asking for the keyboard until the server grants it (a window manager may map the
  // window late, and a grab on an unmapped window fails).
  void TakeKeyboard();
  void GiveUpKeyboard();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void ReportPlace();
  Link link_;
  QColor background_ = Qt::black;
  bool pressed_ = false;      // a button went down over this window
  bool afterDouble_ = false;  // the release that ends a double click is no click
  QTimer grabRetry_;
  int grabTries_ = 0;
};

}  // namespace tk::qt
