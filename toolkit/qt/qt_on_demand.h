#pragma once
// Qt as the widget toolkit of the X11 backend: QApplication is made only when the first
// window with windowed controls or a message box needs it, and its event loop then serves
// our own X connection too.

#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <vector>

#include "toolkit/qt/qt_platform.h"
#include "toolkit/x11/widget_toolkit.h"

class QApplication;

namespace tk::qt {

class QtOnDemand : public x11::WidgetToolkit {
 public:
  // argc and argv as main has them; they must outlive this object.
  QtOnDemand(int& argc, char** argv);
  ~QtOnDemand() override;

  bool Made() const override { return app_ != nullptr; }
  Platform& Widgets() override;
  void ShowMessage(const std::string& message) override;
  int RunLoop(int fd, std::function<void()> serve, std::function<void()> fire) override;
  void Exit(int code) override;
  void WakeIn(int64_t ms) override;
  void SetCursorHidden(bool hidden) override;
  int32_t OpenWebAddress(const char* operation, const char* file) override;

 private:
  void Make();
  int& argc_;
  char** argv_;
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<QTimer> wake_;
  std::unique_ptr<QSocketNotifier> readable_;
  std::function<void()> fire_;
  bool cursorHidden_ = false;
};

}  // namespace tk::qt
