#pragma once
// What the program asks of its surroundings: the backend (Platform), the settings store,
// random numbers, the application object and the operating-system calls. All injected; the
// process entry names its backend and hands these to the Runtime.
//
// Backend contract, the services' half (the windows' half heads toolkit/form.h; the whole
// is in toolkit/README.md):
// - Every call here comes on the one user-interface thread. Calls into the program that a
//   backend makes from inside one of these (a window message sent by SetWindowPos) go through
//   FormEvents, which never lets an exception out: an error raised there is kept and rethrown
//   by the core once the platform call has returned.
// - Names never clash with the platform's headers: the window-call constants below are ours
//   (kGwlStyle, not GWL_STYLE), so this header compiles after <windows.h>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tk {

class Form;
class FormEvents;
class FormPeer;
struct Font;

struct SizeF {
  float width = 0;
  float height = 0;
};

// Per-user text values by application, section and key that last from one run to the next.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string GetSetting(std::string_view app, std::string_view section,
                                 std::string_view key, std::string_view defaultValue) = 0;
  // Throws RuntimeError when the value cannot be stored; the store is then as it was.
  virtual void SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view value) = 0;
  // Where the values of an application live, in words for a message ("~/.config/X.conf").
  virtual std::string Where(std::string_view app) const = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Seeds afresh from the clock or the system's entropy, with no value given.
  virtual void Randomize() = 0;
  // The next value, 0 <= r < 1.
  virtual double Rnd() = 0;
};

// The application object.
struct AppInfo {
  bool prevInstance = false;  // an earlier instance of the program is running
  int16_t major = 1;
  int16_t minor = 0;
  int16_t revision = 1;
};

struct RECT32 {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// The operating-system calls, with their Windows names and argument order. Handles, indices,
// styles, positions, sizes and flags are 32-bit; positions and sizes are pixels.
class OsCalls {
 public:
  virtual ~OsCalls() = default;
  virtual int32_t GetClientRect(int32_t hWnd, RECT32& rect) = 0;
  virtual int32_t GetWindowLongA(int32_t hWnd, int32_t index) = 0;
  virtual int32_t SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) = 0;
  virtual int32_t SetParent(int32_t hWndChild, int32_t hWndNewParent) = 0;
  virtual int32_t SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y,
                               int32_t cx, int32_t cy, int32_t flags) = 0;
  virtual int32_t FindWindowA(const char* className, const char* windowName) = 0;
  virtual int32_t ShowCursor(int32_t show) = 0;
  // Nonzero when the handle names an existing window (ours or another program's).
  virtual int32_t IsWindow(int32_t hWnd) = 0;
  virtual int32_t ShellExecuteA(int32_t hWnd, const char* operation, const char* file,
                                const char* parameters, const char* directory, int32_t showCmd) = 0;
};

// Window-call constants the program passes, with the values of the Windows headers.
constexpr int32_t kGwlStyle = -16;
constexpr int32_t kGwlHwndParent = -8;  // the owner link; SetWindowLongPtr on 64-bit Windows
constexpr int32_t kWsChild = 0x40000000;
constexpr int32_t kSwpNoSize = 0x0001;
constexpr int32_t kSwpNoMove = 0x0002;
constexpr int32_t kSwpNoZOrder = 0x0004;
constexpr int32_t kSwpNoActivate = 0x0010;
constexpr int32_t kSwpShowWindow = 0x0040;
constexpr int32_t kSwpHideWindow = 0x0080;
constexpr int32_t kSwShow = 5;

// The window system a backend makes real.
class Platform {
 public:
  virtual ~Platform() = default;
  // Makes the platform window of a form that is being loaded (hidden). The peer reads the
  // form's stored state and its controls' once, then follows FormPeer::Changed and
  // ControlChanged. It reports input and outside changes through `events` only; `events`
  // lives as long as the form.
  virtual std::unique_ptr<FormPeer> CreateFormPeer(Form& form, FormEvents& events) = 0;
  // Size of one line of text in a font, in twips.
  virtual SizeF MeasureText(const Font& font, std::string_view text) = 0;
  // The screen, in twips.
  virtual float ScreenWidth() = 0;
  virtual float ScreenHeight() = 0;
  virtual float TwipsPerPixelX() = 0;
  virtual float TwipsPerPixelY() = 0;
  // The backend's clock in milliseconds, and a request to call Runtime::FireTimers at or
  // after a time (a later request replaces an earlier one).
  virtual int64_t NowMs() = 0;
  virtual void WakeAt(int64_t dueMs) = 0;
  // The process ends with this status once the current event is done.
  virtual void Quit(int exitCode) = 0;
  // An error no handler took: show it to the user (the process then quits with status 1).
  virtual void ShowFatal(const std::string& message) = 0;
};

}  // namespace tk
