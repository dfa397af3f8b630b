#pragma once
// The toolkit's window system on Qt: window peers, text metrics, the screen, the clock and
// its wake-ups, the end of the process and the message for an error no handler took.

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/qt/peer_link.h"
#include "toolkit/runtime.h"
#include "toolkit/services.h"

namespace tk::qt {

class QtPlatform : public Platform {
 public:
  // Needs the QApplication to exist.
  QtPlatform();
  // The runtime whose timers the wake-ups fire (set once it exists).
  void Attach(Runtime& rt) { rt_ = &rt; }

  std::unique_ptr<FormPeer> CreateFormPeer(Form& form, FormEvents& events) override;
  SizeF MeasureText(const Font& font, std::string_view text) override;
  float ScreenWidth() override;
  float ScreenHeight() override;
  float TwipsPerPixelX() override { return units_.tx; }
  float TwipsPerPixelY() override { return units_.ty; }
  int64_t NowMs() override { return clock_.elapsed(); }
  void WakeAt(int64_t dueMs) override;
  void Quit(int exitCode) override;
  void ShowFatal(const std::string& message) override;

 private:
  Runtime* rt_ = nullptr;
  Units units_;
  QElapsedTimer clock_;
  QTimer wake_;
};

// Hides the application's windows and lets go of the keyboard, then shows the message in a
// box until the user closes it.
void ShowMessageAboveAll(const std::string& message);

}  // namespace tk::qt
