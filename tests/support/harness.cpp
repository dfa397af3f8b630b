/*
 * Builds one process on the caller's desktop and the program on that process's runtime. The two
 * free functions go straight to the desktop's settings map, bypassing the program.
 */
#include "tests/support/harness.h"

namespace lumenfield::testing {

// MakeProgram takes process.rt, so process must stay declared before program.
Harness::Harness(tk::headless::Desktop& desktop, std::string commandLine, tk::AppInfo app)
    : process(desktop, std::move(commandLine), app), program(MakeProgram(process.rt)) {}

Harness::~Harness() { program.reset(); }

void Harness::Start() { StartProgram(process.rt, *program); }

std::string StoredCycleTime(const tk::headless::Desktop& desktop) {
  auto it = desktop.settings.find({"TavrineSaver16", "Settings", "iCycleTime"});
  return it == desktop.settings.end() ? "(absent)" : it->second;
}

void StoreCycleTime(tk::headless::Desktop& desktop, const std::string& text) {
  desktop.settings[{"TavrineSaver16", "Settings", "iCycleTime"}] = text;
}

}  // namespace lumenfield::testing
