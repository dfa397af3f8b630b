/*
 * Starts the program under test as a child process and works on it from outside, through window
 * enumeration, the registry and synthesized input. Program's waits poll the process or its windows
 * and run Serve between polls, because windows of the test's own thread answer other processes
 * only while that thread handles messages. The registry functions share one key and value, so a
 * value must be written before the program that reads it starts.
 */
#include "tests/windows/e2e/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumenfield::e2e {

namespace {
constexpr char kSettingsKey[] = "Software\\TavrineSaver16\\Settings";
constexpr char kValue[] = "iCycleTime";

// Carries the filter into Match and the result out. A null string matches anything, while an empty
// caption matches only a window without a title.
struct Search {
  DWORD pid;
  const char* caption;
  const char* className;
  HWND found;
};

BOOL CALLBACK Match(HWND w, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->pid || !IsWindowVisible(w)) return TRUE;
  char text[256] = {}, cls[256] = {};
  GetWindowTextA(w, text, sizeof text);
  GetClassNameA(w, cls, sizeof cls);
  if (s->caption && std::strcmp(text, s->caption) != 0) return TRUE;
  if (s->className && std::strcmp(cls, s->className) != 0) return TRUE;
  s->found = w;
  return FALSE;
}
}  // namespace

std::string WindowsPath(const std::string& unixPath) {
  std::string out = "Z:" + unixPath;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

Program::Program(const std::string& arguments) {
  // The quotes keep a path with spaces together as the program name.
  std::string commandLine = "\"" + WindowsPath(LUMENFIELD_SCR) + "\" " + arguments;
  STARTUPINFOA start{};
  start.cb = sizeof start;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &start, &info_))
    std::fprintf(stderr, "cannot start %s\n", commandLine.c_str());
}

Program::~Program() {
  if (!info_.hProcess) return;
  if (Running()) {
    TerminateProcess(info_.hProcess, 99);
    // Termination is asynchronous, so the wait lets the process be gone before the next test
    // starts.
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

std::optional<DWORD> Program::WaitExit(int ms) {
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  while (Running()) {
    // The signed difference survives the tick counter's wrap: with end 0x10 and now 0xFFFFFFF0 it
    // is 32 ms left.
    if (static_cast<int>(end - GetTickCount()) <= 0) return std::nullopt;
    Serve(20);
  }
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

bool Program::Running() {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND Program::WaitWindow(int ms, const char* caption, const char* className) {
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  for (;;) {
    Search s{Pid(), caption, className, nullptr};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    // Tested after the search, so even a wait of 0 ms looks once, and a program that has ended
    // cuts the wait short.
    if (static_cast<int>(end - GetTickCount()) <= 0 || !Running()) return nullptr;
    Serve(50);
  }
}

void Serve(int ms) {
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // Sleeps up to 10 ms or until a message arrives, so the loop neither spins nor delays an
    // answer.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<int>(end - GetTickCount()) > 0);
}

HWND MakeHostWindow(int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  HWND w = CreateWindowExA(0, "STATIC", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  Serve(100);
  return w;
}

Stored ReadCycleTime() {
  Stored s;
  char text[256] = {};
  DWORD bytes = sizeof text - 1;
  // Accepts every type, so that a number is reported by its type with the text left empty.
  LONG rc = RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, kValue, RRF_RT_ANY | RRF_NOEXPAND,
                         &s.type, text, &bytes);
  if (rc != ERROR_SUCCESS) return s;
  s.present = true;
  if (s.type == REG_SZ) s.text = text;
  return s;
}

void WriteCycleTime(const std::string& text) {
  RegSetKeyValueA(HKEY_CURRENT_USER, kSettingsKey, kValue, REG_SZ, text.c_str(),
                  static_cast<DWORD>(text.size() + 1));
}

void WriteCycleTimeNumber(DWORD value) {
  RegSetKeyValueA(HKEY_CURRENT_USER, kSettingsKey, kValue, REG_DWORD, &value, sizeof value);
}

void RemoveCycleTime() { RegDeleteKeyValueA(HKEY_CURRENT_USER, kSettingsKey, kValue); }

void PressKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

namespace {
INPUT MouseInput(DWORD flags, int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute coordinates divide the screen into 65536 steps: x 200 on a screen 800 wide gives
  // 16384. From x 32768 on the product would overflow an int.
  in.mi.dx = x * 65536 / GetSystemMetrics(SM_CXSCREEN);
  in.mi.dy = y * 65536 / GetSystemMetrics(SM_CYSCREEN);
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return in;
}
}  // namespace

void ClickAt(int x, int y) {
  INPUT in[2] = {MouseInput(MOUSEEVENTF_LEFTDOWN, x, y), MouseInput(MOUSEEVENTF_LEFTUP, x, y)};
  SendInput(2, in, sizeof(INPUT));
}

void MoveTo(int x, int y) {
  INPUT in = MouseInput(0, x, y);
  SendInput(1, &in, sizeof(INPUT));
}

Screen GrabScreen() {
  return testing::GrabPixels(nullptr, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace lumenfield::e2e
