#pragma once
// The backend for tests: a virtual clock, a simulated screen, an in-memory settings store,
// scripted random numbers and an OS layer that records every call. Several processes can
// share one desktop, so that one instance's windows are visible to another's FindWindowA.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/runtime.h"
#include "toolkit/services.h"

namespace tk::headless {

class HeadlessPlatform;

// One process's calls to its surroundings in the order made: random seeding, settings reads
// and writes, OS calls and windows shown or hidden, for tests of what comes before what.
using Journal = std::vector<std::string>;

// The user's session: the settings store and the windows of every process on it.
class Desktop {
 public:
  // Settings, shared by every process of the user.
  std::map<std::tuple<std::string, std::string, std::string>, std::string> settings;
  bool failSaves = false;  // make every save fail, as an unwritable store would

  // Windows of other programs (a host's preview window), by handle.
  struct ForeignWindow {
    std::string caption;
    RECT32 client;
  };
  std::map<int32_t, ForeignWindow> foreignWindows;

  std::vector<Runtime*> processes;     // running processes, in start order
  std::map<int32_t, int32_t> parents;  // handle -> parent set by SetParent
  std::map<int32_t, int32_t> styles;   // handle -> style word
  int32_t nextHandle = 0x10010;
  int cursorCount = 0;  // the display's cursor counter; shown while >= 0

  Form* FormByHandle(int32_t h) const;
  bool AnyRunning(const Runtime* except) const;
};

class MemoryStore : public SettingsStore {
 public:
  explicit MemoryStore(Desktop& d) : desktop_(d) {}
  Journal* journal = nullptr;
  std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view defaultValue) override;
  void SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view value) override;
  std::string Where(std::string_view app) const override {
    return "the test's settings store (" + std::string(app) + ")";
  }

 private:
  Desktop& desktop_;
};

// Returns the scripted values first, then a fixed sequence.
class ScriptedRandom : public RandomSource {
 public:
  void Randomize() override {
    ++randomizeCalls;
    if (journal) journal->push_back("Randomize");
  }
  double Rnd() override;
  std::deque<double> script;
  int randomizeCalls = 0;
  Journal* journal = nullptr;

 private:
  uint32_t state_ = 12345;
};

struct OsCall {
  std::string text;  // "SetWindowPos(65552,0,0,0,320,240,84)"
};

class RecordingOs : public OsCalls {
 public:
  RecordingOs(Desktop& d, HeadlessPlatform& p) : desktop_(d), platform_(p) {}
  int32_t GetClientRect(int32_t hWnd, RECT32& rect) override;
  int32_t GetWindowLongA(int32_t hWnd, int32_t index) override;
  int32_t SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) override;
  int32_t SetParent(int32_t hWndChild, int32_t hWndNewParent) override;
  int32_t SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y, int32_t cx,
                       int32_t cy, int32_t flags) override;
  int32_t FindWindowA(const char* className, const char* windowName) override;
  int32_t ShowCursor(int32_t show) override;
  int32_t IsWindow(int32_t hWnd) override;
  int32_t ShellExecuteA(int32_t hWnd, const char* operation, const char* file,
                        const char* parameters, const char* directory, int32_t showCmd) override;

  std::vector<std::string> calls;
  Journal* journal = nullptr;
  void Record(std::string call);
  // What the toolkit itself asked (IsWindow), apart from the program's calls.
  std::vector<std::string> toolkitQueries;
  // The calls whose name starts with prefix.
  std::vector<std::string> Calls(std::string_view prefix) const;

 private:
  Desktop& desktop_;
  HeadlessPlatform& platform_;
};

// What a headless window's peer holds, for tests to read. Its platform window takes every
// geometry pushed to it as it is.
class HeadlessFormPeer : public FormPeer {
 public:
  HeadlessFormPeer(FormEvents& events, int32_t handle, Journal* journal)
      : events_(events), handle_(handle), journal_(journal) {}
  int32_t Handle() override { return handle_; }
  void Changed(Prop p) override;
  void ControlChanged(Control&, Prop p) override { ++controlChanges[p]; }
  FormEvents& Events() const { return events_; }
  std::map<Prop, int> changes;
  std::map<Prop, int> controlChanges;

 private:
  FormEvents& events_;
  int32_t handle_;
  Journal* journal_;
};

// The backend's side of a loaded headless window, for tests: input and outside changes as a
// platform would report them, with positions and sizes given in twips (15 a pixel).
class Drive {
 public:
  explicit Drive(Form& form);
  void Click(float x, float y);
  void DblClick(float x, float y);
  void MouseDown(int16_t button, int16_t shift, float x, float y);
  void MouseMove(int16_t buttons, int16_t shift, float x, float y);
  void KeyDown(int16_t keyCode, int16_t shift);
  void KeyPress(int16_t keyAscii);
  void ClickIn(Container& frame, float x, float y);
  void Press(CommandButton& button);
  void TextEdited(TextBox& box, std::string text);
  // The window's client area got this size (and its place) from outside.
  void Resized(float width, float height);
  void Placed(float left, float top, float width, float height, bool becameVisible = false);
  void Close();
  void Destroyed();

 private:
  FormEvents* events_;  // null when the window is not loaded: reports go nowhere
  static double Px(float twips) { return static_cast<double>(twips) / 15.0; }
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(Desktop& d) : desktop_(d) {}
  std::unique_ptr<FormPeer> CreateFormPeer(Form& form, FormEvents& events) override;
  // Deterministic: 15 twips a pixel, ceil(0.6 * size) pixels a character, one line high.
  SizeF MeasureText(const Font& font, std::string_view text) override;
  float ScreenWidth() override { return screenWidth; }
  float ScreenHeight() override { return screenHeight; }
  float TwipsPerPixelX() override { return 15; }
  float TwipsPerPixelY() override { return 15; }
  int64_t NowMs() override { return now_; }
  void WakeAt(int64_t) override {}
  void Quit(int exitCode) override {
    quit = true;
    quitCode = exitCode;
  }
  void ShowFatal(const std::string& message) override { fatalMessages.push_back(message); }

  // Moves the clock on, firing every timer when real time would.
  void Advance(Runtime& rt, int64_t ms);

  Journal* journal = nullptr;
  float screenWidth = 1024 * 15;
  float screenHeight = 768 * 15;
  bool quit = false;
  int quitCode = 0;
  std::vector<std::string> fatalMessages;

 private:
  Desktop& desktop_;
  int64_t now_ = 0;
};

// One process of the program on the headless backend.
class Process {
 public:
  Process(Desktop& desktop, std::string commandLine, AppInfo app = {});
  ~Process();
  Desktop& desktop;
  Journal journal;
  HeadlessPlatform platform;
  RecordingOs os;
  MemoryStore store;
  ScriptedRandom random;
  Runtime rt;
  void Advance(int64_t ms) { platform.Advance(rt, ms); }
};

}  // namespace tk::headless
