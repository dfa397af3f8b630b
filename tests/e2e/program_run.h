#pragma once
// One run of the real program, started with its own environment; killed if still running
// when the object goes.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumenfield::e2e {

class ProgramRun {
 public:
  // env: variables to set (a null value removes the variable) over the test's environment.
  ProgramRun(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::optional<std::string>>& env,
             const std::string& stderrPath);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status once it has ended within the time, 128 + n for a signal n; else null.
  std::optional<int> WaitExit(int timeoutMs);
  bool Running();
  std::string Stderr() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string stderrPath_;
};

}  // namespace lumenfield::e2e
