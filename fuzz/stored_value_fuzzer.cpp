// The stored text through LoadSettings and the slideshow's first resize: a whole number of
// 32 bits is taken as it is and its thousandfold is the interval, or fails as an overflow;
// anything else stops the program with a message of at most a screenful before any window.
#include <cstdint>
#include <string>

#include "app/program.h"
#include "fuzz/fuzz_check.h"
#include "toolkit/headless/headless.h"

using lumenfield::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string stored(reinterpret_cast<const char*>(data), size);
  tk::headless::Desktop desktop;
  desktop.settings[{"TavrineSaver16", "Settings", "iCycleTime"}] = stored;
  tk::headless::Process process(desktop, "/s");
  auto program = lumenfield::MakeProgram(process.rt);
  lumenfield::StartProgram(process.rt, *program);
  process.Advance(2500);

  const std::string& message = process.rt.FatalMessage();
  Check(message.size() <= lumenfield::fuzz::kMessageLimit, "a message of at most a screenful",
        std::to_string(message.size()));
  Check(desktop.settings[{"TavrineSaver16", "Settings", "iCycleTime"}] == stored,
        "the entry is left as it is");
  long long value = 0;
  if (!lumenfield::fuzz::ReferenceInt32(stored, value)) {
    Check(process.rt.Ended() && process.rt.ExitCode() == 1, "no number stops the program");
    Check(program->saverMode == 0 && desktop.nextHandle == tk::headless::Desktop().nextHandle,
          "stopped before the mode and before any window");
    Check(message.find("iCycleTime") != std::string::npos, "the message names the entry");
    return 0;
  }
  Check(program->cycleSeconds == value, "taken without bounds");
  long long millis = value * 1000;
  if (millis < INT32_MIN || millis > INT32_MAX) {
    Check(process.rt.Ended() && process.rt.ExitCode() == 1 && !message.empty(),
          "a thousandfold beyond 32 bits stops at the first resize", message);
    return 0;
  }
  Check(!process.rt.Ended() && message.empty(), "a number runs", message);
  Check(program->cycleMillis == millis, "the interval is the thousandfold");
  return 0;
}
