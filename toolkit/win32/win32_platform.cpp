/*
 * Ties the toolkit to one thread's Windows message queue. The constructor settles the primary
 * screen's DPI first, since the font cache and every conversion to twips depend on it, then makes
 * a hidden window to carry the wake-up timer. WakeAt arms that timer, the message loop delivers it
 * to WakeProc, and WakeProc passes the current time to the runtime, so a wake-up before Attach
 * fires nothing. Quit posts the message that ends RunMessageLoop.
 */
#include "toolkit/win32/win32_platform.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "toolkit/form.h"
#include "toolkit/win32/form_peer.h"
#include "toolkit/win32/wide.h"

namespace tk::win32 {

namespace {

constexpr wchar_t kWakeClass[] = L"LumenfieldWake";
constexpr UINT_PTR kWakeTimer = 1;

// The primary monitor's DPI: the slideshow covers that screen, and twips are reckoned in it.
// Per-monitor aware processes see each monitor's own; older Windows have one DPI for all.
int PrimaryDpi() {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // Looked up at run time, because a static import would keep the program from starting on a
  // Windows without this DLL or function; either lack falls through to the screen DC below.
  if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
    auto get = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    bool ok = get && SUCCEEDED(get(primary, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x > 0;
    FreeLibrary(shcore);
    if (ok) return static_cast<int>(x);
  }
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  dpi_ = PrimaryDpi();
  // A twip is 1/1440 inch: 96 DPI gives 15 twips a pixel, 144 DPI gives 10.
  twipsPerPixel_ = 1440.0f / static_cast<float>(dpi_);
  fonts_ = std::make_unique<FontCache>(dpi_);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WakeProc;
  wc.hInstance = instance_;
  wc.lpszClassName = kWakeClass;
  RegisterClassExW(&wc);
  // A message-only window: found by no FindWindow and never shown.
  wake_ =
      CreateWindowExW(0, kWakeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr);
  // Messages sent during creation arrive before this is set; WakeProc reads the pointer only for
  // its timer, which cannot run yet.
  SetWindowLongPtrW(wake_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Platform::~Win32Platform() {
  if (wake_) DestroyWindow(wake_);
}

std::unique_ptr<FormPeer> Win32Platform::CreateFormPeer(Form& form, FormEvents& events) {
  return std::make_unique<Win32FormPeer>(*this, form, events);
}

SizeF Win32Platform::MeasureText(const Font& font, std::string_view text) {
  SIZE size = fonts_->Measure(font, text);
  return {static_cast<float>(size.cx) * twipsPerPixel_,
          static_cast<float>(size.cy) * twipsPerPixel_};
}

float Win32Platform::ScreenWidth() {
  return static_cast<float>(GetSystemMetrics(SM_CXSCREEN)) * twipsPerPixel_;
}

float Win32Platform::ScreenHeight() {
  return static_cast<float>(GetSystemMetrics(SM_CYSCREEN)) * twipsPerPixel_;
}

int64_t Win32Platform::NowMs() {
  // Counts from this object's construction on a clock that setting the system time does not move.
  // Due times given to WakeAt must be on the same scale.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void Win32Platform::WakeAt(int64_t dueMs) {
  // A window timer takes at most 0x7FFFFFFF ms; a later due time wakes early and asks again.
  int64_t delay = std::clamp<int64_t>(dueMs - NowMs(), USER_TIMER_MINIMUM, 0x7FFFFFFF);
  // The same window and id replace a pending timer, so the last request wins. A time already past
  // gives the minimum: due 500 at 800 is -300, clamped to 10 ms.
  SetTimer(wake_, kWakeTimer, static_cast<UINT>(delay), nullptr);
}

LRESULT CALLBACK Win32Platform::WakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kWakeTimer) {
    // Windows timers repeat, so this makes it fire once. It comes before FireTimers so that a
    // WakeAt made during that call stays armed.
    KillTimer(window, kWakeTimer);
    auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The runtime guards the program's handlers; nothing may unwind through Windows' frames.
    try {
      if (self && self->rt_) self->rt_->FireTimers(self->NowMs());
    } catch (...) {
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Platform::Quit(int exitCode) {
  KillTimer(wake_, kWakeTimer);
  quit_ = true;
  PostQuitMessage(exitCode);
}

void Win32Platform::ShowFatal(const std::string& message) {
  // Written first, since the message box blocks until someone answers it.
  std::fprintf(stderr, "lumenfield: %s\n", message.c_str());
  std::fflush(stderr);
  // A full-screen window above everything would hide the message: ours go first.
  DWORD self = GetCurrentThreadId();
  EnumThreadWindows(
      self,
      [](HWND w, LPARAM) -> BOOL {
        ShowWindow(w, SW_HIDE);
        return TRUE;
      },
      0);
  ::ShowCursor(TRUE);
  MessageBoxW(nullptr, Widen(message).c_str(), L"Lumenfield",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

void Win32Platform::Dispatch(MSG& msg) {
  for (HWND dialog : dialogs_)
    if (msg.hwnd == dialog || IsChild(dialog, msg.hwnd)) {
      // A message the dialog code took must not be dispatched again. Both ways out leave the loop
      // at once, so a handler may change dialogs_ during the call without an invalid iterator
      // being used.
      if (IsDialogMessageW(dialog, &msg)) return;
      break;
    }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int Win32Platform::RunMessageLoop() {
  MSG msg{};
  int status = 0;
  for (;;) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      status = static_cast<int>(msg.wParam);
      break;
    }
    // GetMessageW gives -1 on an error, with no valid message to dispatch.
    if (got < 0) break;
    Dispatch(msg);
  }
  return rt_ ? rt_->ExitCode() : status;
}

void Win32Platform::Pump() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessageW removes WM_QUIT like any other message, so a later RunMessageLoop will not see
    // it.
    if (msg.message == WM_QUIT) continue;
    Dispatch(msg);
  }
}

}  // namespace tk::win32
