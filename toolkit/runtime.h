#pragma once
// The process: its services, its windows, its timers, and how it ends.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  OsCalls& Os() const { return os_; }
  const AppInfo& App() const { return app_; }
  // The command-line arguments as one text.
  const std::string& CommandLine() const { return commandLine_; }
  TimerQueue& Timers() { return timers_; }
  float ScreenWidth() const { return platform_.ScreenWidth(); }
  float ScreenHeight() const { return platform_.ScreenHeight(); }

  // Runs the start-up procedure. When it returns and no window is loaded, the process ends.
  void RunMain(const std::function<void()>& main);
  // Every call from the backend into the program goes through here: an error that no handler
  // takes ends the program after a message; once the process has ended nothing more runs.
  void Guard(const std::function<void()>& f);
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

  Platform& platform_;
  SettingsStore& settings_;
  RandomSource& random_;
  OsCalls& os_;
  AppInfo app_;
  std::string commandLine_;
  TimerQueue timers_;
  std::vector<Form*> loaded_;
  bool mainReturned_ = false;
  bool ended_ = false;
  int exitCode_ = 0;
  int guardDepth_ = 0;
  std::string fatalMessage_;
};

}  // namespace tk
