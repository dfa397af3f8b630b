#include "toolkit/qt/qt_on_demand.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <algorithm>

#include "toolkit/qt/web_shell.h"
#include "toolkit/qt/xcb_messages.h"

namespace tk::qt {

QtOnDemand::QtOnDemand(int& argc, char** argv) : argc_(argc), argv_(argv) {}

QtOnDemand::~QtOnDemand() {
  readable_.reset();
  wake_.reset();
  platform_.reset();
  app_.reset();
}

void QtOnDemand::Make() {
  if (app_) return;
  // One Qt pixel is one X pixel, so that positions agree with the X calls and the twips
  // follow the screen's DPI, as they would on Windows.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  app_ = std::make_unique<QApplication>(argc_, argv_);
  // The runtime decides when the process ends, not the last window Qt sees closing.
  QApplication::setQuitOnLastWindowClosed(false);
  SilenceGoneWindowErrors();
  platform_ = std::make_unique<QtPlatform>();
  wake_ = std::make_unique<QTimer>();
  wake_->setSingleShot(true);
  wake_->setTimerType(Qt::PreciseTimer);
  QObject::connect(wake_.get(), &QTimer::timeout, [this] {
    if (fire_) fire_();
  });
  if (cursorHidden_) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

Platform& QtOnDemand::Widgets() {
  Make();
  return *platform_;
}

void QtOnDemand::ShowMessage(const std::string& message) {
  Make();
  ShowMessageAboveAll(message);
}

int QtOnDemand::RunLoop(int fd, std::function<void()> serve, std::function<void()> fire) {
  Make();
  fire_ = std::move(fire);
  readable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(readable_.get(), &QSocketNotifier::activated, [serve] { serve(); });
  // Xlib may have read our events already while answering a request: serve them before Qt
  // waits, or they would wait for the next byte on the socket.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   [serve] { serve(); });
  return QApplication::exec();
}

void QtOnDemand::Exit(int code) {
  if (wake_) wake_->stop();
  QCoreApplication::exit(code);
}

void QtOnDemand::WakeIn(int64_t ms) {
  if (!wake_) return;
  if (ms < 0) {
    wake_->stop();
    return;
  }
  wake_->start(static_cast<int>(std::clamp<int64_t>(ms, 0, 0x7FFFFFFF)));
}

void QtOnDemand::SetCursorHidden(bool hidden) {
  if (hidden == cursorHidden_) return;
  cursorHidden_ = hidden;
  if (!app_) return;
  if (hidden)
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  else
    QGuiApplication::restoreOverrideCursor();
}

int32_t QtOnDemand::OpenWebAddress(const char* operation, const char* file) {
  return qt::OpenWebAddress(operation, file);
}

}  // namespace tk::qt
