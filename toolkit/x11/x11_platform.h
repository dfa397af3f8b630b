#pragma once
// The toolkit's window system on X11: its own connection and event loop, a thin peer for
// windows that hold only windowless controls (the slideshow), and the widget toolkit, made on
// first need, for the others.

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/runtime.h"
#include "toolkit/services.h"
#include "toolkit/x11/connection.h"
#include "toolkit/x11/cursor.h"
#include "toolkit/x11/server_pictures.h"
#include "toolkit/x11/text.h"
#include "toolkit/x11/widget_toolkit.h"

namespace tk::x11 {

class X11FormPeer;

class X11Platform : public Platform {
 public:
  X11Platform(Connection& connection, WidgetToolkit& widgets);
  ~X11Platform() override;
  // The runtime whose timers the wake-ups fire (set once it exists).
  void Attach(Runtime& rt) { rt_ = &rt; }

  std::unique_ptr<FormPeer> CreateFormPeer(Form& form, FormEvents& events) override;
  SizeF MeasureText(const Font& font, std::string_view text) override;
  float ScreenWidth() override;
  float ScreenHeight() override;
  float TwipsPerPixelX() override { return twipsPerPixel_; }
  float TwipsPerPixelY() override { return twipsPerPixel_; }
  int64_t NowMs() override;
  void WakeAt(int64_t dueMs) override;
  void Quit(int exitCode) override;
  void ShowFatal(const std::string& message) override;

  // The event loop, until Quit; the exit status.
  int Run();
  // One turn of it: what is ready, then a wait of at most that long (for tests).
  void Step(int timeoutMs);

  Connection& connection() { return connection_; }
  Fonts& fonts() { return fonts_; }
  ServerPictures& pictures() { return pictures_; }
  CursorCount& cursor() { return cursor_; }
  // Our thin peer whose window this is, or null.
  X11FormPeer* PeerOf(XWindowId window) const;
  void Register(X11FormPeer* peer);
  void Unregister(X11FormPeer* peer);
  // Runs `task` once, `ms` from now, on the loop (the keyboard grab's retries).
  void After(int ms, std::function<void()> task);

 private:
  void Serve();
  void FireDue();
  std::optional<int64_t> NextDue() const;
  Connection& connection_;
  WidgetToolkit& widgets_;
  Runtime* rt_ = nullptr;
  float twipsPerPixel_ = 15;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::optional<int64_t> wake_;
  std::vector<std::pair<int64_t, std::function<void()>>> after_;
  bool quit_ = false;
  int exitCode_ = 0;
  Fonts fonts_;
  ServerPictures pictures_;
  CursorCount cursor_;
  std::vector<X11FormPeer*> peers_;
};

}  // namespace tk::x11
