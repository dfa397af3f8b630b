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

// Why the X display that $DISPLAY names cannot be used, as the rest of "cannot open the
// display ..." naming it; null when a server there lets us in. Asked before Qt starts, which
// would abort with its own words instead.
std::optional<std::string> CannotOpenDisplay();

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

}  // namespace tk::qt
