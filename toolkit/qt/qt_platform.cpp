#include "toolkit/qt/qt_platform.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "toolkit/qt/appearance.h"
#include "toolkit/qt/form_peer.h"

namespace tk::qt {

namespace {
// The message for a box: a long run without blanks (a quoted value) may break every few
// characters, at zero-width spaces, so that the box never grows wider than the screen.
QString Breakable(const std::string& message) {
  QString text = QString::fromStdString(message);
  QString out;
  out.reserve(text.size() + text.size() / 16);
  int run = 0;
  for (QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > 24) {
      out += QChar(0x200B);
      run = 1;
    }
    out += c;
  }
  return out;
}
}  // namespace

QtPlatform::QtPlatform() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Twips are 1/1440 inch: the screen's logical DPI sets how many make a pixel.
    qreal dpiX = screen->logicalDotsPerInchX(), dpiY = screen->logicalDotsPerInchY();
    if (dpiX > 0) units_.tx = static_cast<float>(1440.0 / dpiX);
    if (dpiY > 0) units_.ty = static_cast<float>(1440.0 / dpiY);
  }
  clock_.start();
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake_, &QTimer::timeout, [this] {
    if (rt_) rt_->FireTimers(NowMs());
  });
}

std::unique_ptr<FormPeer> QtPlatform::CreateFormPeer(Form& form, FormEvents& events) {
  return std::make_unique<QtFormPeer>(form, events, units_);
}

SizeF QtPlatform::MeasureText(const Font& font, std::string_view text) {
  QFontMetricsF metrics(ToQFont(font));
  QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Whole pixels, so that the painted text always fits the size it was given.
  auto width = static_cast<float>(std::ceil(metrics.horizontalAdvance(line)));
  auto height = static_cast<float>(std::ceil(metrics.height()));
  return {width * units_.tx, height * units_.ty};
}

float QtPlatform::ScreenWidth() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<float>(screen->geometry().width()) * units_.tx : 0;
}

float QtPlatform::ScreenHeight() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<float>(screen->geometry().height()) * units_.ty : 0;
}

void QtPlatform::WakeAt(int64_t dueMs) {
  int64_t delay = std::clamp<int64_t>(dueMs - NowMs(), 0, 0x7FFFFFFF);
  wake_.start(static_cast<int>(delay));
}

void QtPlatform::Quit(int exitCode) {
  wake_.stop();
  QCoreApplication::exit(exitCode);
}

void QtPlatform::ShowFatal(const std::string& message) {
  std::cerr << "lumenfield: " << message << std::endl;
  ShowMessageAboveAll(message);
}

void ShowMessageAboveAll(const std::string& message) {
  // A full-screen window above everything with the keyboard grabbed would hide the message
  // and swallow the keys that close it.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (QWindow* handle = w->windowHandle()) handle->setKeyboardGrabEnabled(false);
    w->hide();
  }
  QMessageBox::critical(nullptr, QStringLiteral("Lumenfield"), Breakable(message));
}

}  // namespace tk::qt
