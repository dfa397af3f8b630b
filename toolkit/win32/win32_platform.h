#pragma once
// The toolkit's window system on Win32: window peers, text metrics, the screen at its DPI,
// the clock and its wake-up timer, the message loop, the end of the process and the message
// for an error no handler took.

#include <windows.h>

#include <chrono>
#include <memory>
#include <set>

#include "toolkit/runtime.h"
#include "toolkit/services.h"
#include "toolkit/win32/gdi.h"

namespace tk::win32 {

class Win32Platform : public Platform {
 public:
  explicit Win32Platform(HINSTANCE instance = GetModuleHandleW(nullptr));
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;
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

  // Runs the messages until Quit; gives its exit status.
  int RunMessageLoop();
  // One message as the loop handles it: keyboard navigation in windows with controls first.
  void Dispatch(MSG& msg);
  // Handles the messages waiting now, without blocking (for tests).
  void Pump();

  HINSTANCE Instance() const { return instance_; }
  FontCache& Fonts() { return *fonts_; }
  int Dpi() const { return dpi_; }
  // Windows whose Tab, Enter and arrow keys move between their controls.
  void AddDialog(HWND window) { dialogs_.insert(window); }
  void RemoveDialog(HWND window) { dialogs_.erase(window); }

 private:
  static LRESULT CALLBACK WakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HINSTANCE instance_;
  Runtime* rt_ = nullptr;
  int dpi_ = 96;
  float twipsPerPixel_ = 15;
  std::unique_ptr<FontCache> fonts_;
  HWND wake_ = nullptr;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::set<HWND> dialogs_;
  bool quit_ = false;
};

}  // namespace tk::win32
