#pragma once
// The test's side of the end-to-end tests: starts the real lumenfield.scr, owns a preview
// window as the screen-saver host does, finds the program's windows, gives input, reads the
// settings and the screen.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/windows/pixels.h"

namespace lumenfield::e2e {

// A Unix path as Wine's Windows side sees it (drive Z: is the root).
std::string WindowsPath(const std::string& unixPath);

// One run of lumenfield.scr, ended when the object goes if it still runs.
class Program {
 public:
  explicit Program(const std::string& arguments);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  DWORD Pid() const { return info_.dwProcessId; }
  // Its exit status once it ended within the time (the test's windows are served meanwhile).
  std::optional<DWORD> WaitExit(int ms);
  bool Running();
  // A visible top-level window of the program, with this caption when one is given.
  HWND WaitWindow(int ms, const char* caption = nullptr, const char* className = nullptr);

 private:
  PROCESS_INFORMATION info_{};
};

// Handles the test's own window messages for a while.
void Serve(int ms);
// A plain visible top-level window of the test's own.
HWND MakeHostWindow(int width, int height);

// The program's setting, the text or the type of what is stored.
struct Stored {
  bool present = false;
  DWORD type = 0;
  std::string text;
};
Stored ReadCycleTime();
void WriteCycleTime(const std::string& text);
void WriteCycleTimeNumber(DWORD value);
void RemoveCycleTime();

// Input as the user gives it.
void PressKey(WORD vk);
void ClickAt(int x, int y);
void MoveTo(int x, int y);

// The screen's pixels now, 0x00RRGGBB.
using Screen = testing::Pixels;
Screen GrabScreen();
using testing::SaveShot;

}  // namespace lumenfield::e2e
