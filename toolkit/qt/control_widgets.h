#pragma once
// The windowed controls: a frame that paints its own windowless controls, a picture box that
// draws its picture unscaled, and a push button that Enter presses.

#include <QFrame>
#include <QPushButton>

#include "toolkit/controls.h"
#include "toolkit/qt/peer_link.h"

namespace tk::qt {

// An etched box whose caption is set into its top edge.
class FrameWidget : public QWidget {
 public:
  FrameWidget(Link link, Frame& frame, QWidget* parent);
  // The caption's left edge, in pixels from the frame's.
  static constexpr int kCaptionIndent = 7;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The second press of a double click: its click came with the first release.
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Link link_;
  Frame& frame_;
  bool pressed_ = false;
  bool afterDouble_ = false;  // the release that ends a double click is no click
};

class PictureBoxWidget : public QFrame {
 public:
  PictureBoxWidget(Link link, const PictureBox& box, QWidget* parent);
  void ApplyBorder();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Link link_;
  const PictureBox& box_;
};

class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tk::qt
