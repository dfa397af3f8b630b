#pragma once
// One process of the program on the headless backend, for tests.

#include <memory>
#include <string>

#include "app/program.h"
#include "startup/Mainlum1.h"
#include "toolkit/headless/headless.h"

namespace lumenfield::testing {

struct Harness {
  Harness(tk::headless::Desktop& desktop, std::string commandLine, tk::AppInfo app = {});
  ~Harness();

  // Runs Main.
  void Start();
  void Advance(int64_t ms) { process.Advance(ms); }

  Mainlum1& module() { return *program; }
  tk::Runtime& rt() { return process.rt; }
  tk::headless::RecordingOs& os() { return process.os; }
  bool Ended() const { return process.rt.Ended(); }
  int ExitCode() const { return process.rt.ExitCode(); }
  const std::string& FatalMessage() const { return process.rt.FatalMessage(); }

  tk::headless::Process process;
  std::unique_ptr<Mainlum1> program;
};

// The stored cycle time, or "(absent)".
std::string StoredCycleTime(const tk::headless::Desktop& desktop);
void StoreCycleTime(tk::headless::Desktop& desktop, const std::string& text);

}  // namespace lumenfield::testing
