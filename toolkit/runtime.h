#pragma once
// The process: its services, its windows, its timers, and how it ends.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/checked_os.h"
#include "toolkit/services.h"
#include "toolkit/timer_queue.h"

namespace tk {

class Form;

class Runtime {
 public:
  Runtime(Platform& platform, SettingsStore& settings, RandomSource& random, OsCalls& os,
          AppInfo app, std::string commandLine);

  Platform& platform() const { return platform_; }
  SettingsStore& Settings() const { return settings_; }
  RandomSource& Random() const { return random_; }
  // The OS calls as the program makes them: the backend's, with the core's rules around them.
  OsCalls& Os() { return checkedOs_; }
  const AppInfo& App() const { return app_; }
  // The command-line arguments as one text.
  const std::string& CommandLine() const { return commandLine_; }
  TimerQueue& Timers() { return timers_; }
  float ScreenWidth() const { return platform_.ScreenWidth(); }
  float ScreenHeight() const { return platform_.ScreenHeight(); }

  // Runs the start-up procedure. When it returns and no window is loaded, the process ends.
  void RunMain(const std::function<void()>& main);
  // Every call from the backend into the program goes through here, and no exception leaves
  // it. An error that no handler takes ends the program after a message. Inside a platform
  // call that the program made (a window message sent by SetWindowPos), the error is kept
  // instead, nothing more of the program runs, and RethrowPending raises it again once the
  // platform call has returned, so it unwinds through the program's frames only. Once the
  // process has ended nothing more runs.
  void Guard(const std::function<void()>& f);
  // After every call into the platform (the core's pushes to peers, the OS calls).
  void RethrowPending();
  // Runs f once the current event is done (at the end of the outermost guard).
  void Defer(std::function<void()> f);
  // Fires the due timers (the backend calls this when its wake-up comes).
  void FireTimers(int64_t nowMs);
  // Ends the process at once, running no handler.
  [[noreturn]] void EndNow(int code = 0);

  bool Ended() const { return ended_; }
  int ExitCode() const { return exitCode_; }
  const std::string& FatalMessage() const { return fatalMessage_; }

  // Window bookkeeping (the toolkit calls these).
  void FormLoaded(Form& f);
  void FormUnloaded(Form& f);
  Form* FormByHandle(int32_t hWnd) const;
  const std::vector<Form*>& LoadedForms() const { return loaded_; }

 private:
  void Finish(int code);
  void Fatal(const std::string& message);
  void Report(std::exception_ptr error);

  Platform& platform_;
  SettingsStore& settings_;
  RandomSource& random_;
  CheckedOs checkedOs_;
  AppInfo app_;
  std::string commandLine_;
  TimerQueue timers_;
  std::vector<Form*> loaded_;
  bool mainReturned_ = false;
  bool ended_ = false;
  int exitCode_ = 0;
  int guardDepth_ = 0;
  std::exception_ptr pending_;
  std::vector<std::function<void()>> deferred_;
  std::string fatalMessage_;
};

}  // namespace tk
