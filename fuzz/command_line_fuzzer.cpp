// The command line through Main on the headless backend: whatever the text, the program takes
// the mode its first two characters select, or stops with the preview's error message (of at
// most a screenful), and never crashes. The first byte sets what is around the start.
#include <cstdint>
#include <string>

#include "app/program.h"
#include "fuzz/fuzz_check.h"
#include "toolkit/headless/headless.h"

namespace {

using lumenfield::fuzz::Check;

int32_t ReferenceMode(const std::string& args) {
  size_t b = 0, e = args.size();
  while (b < e && args[b] == ' ') ++b;
  while (e > b && args[e - 1] == ' ') --e;
  std::string sw = args.substr(b, std::min<size_t>(2, e - b));
  for (char& c : sw)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (sw == "/C") return lumenfield::kConfigure;
  if (sw == "/P") return lumenfield::kPreview;
  return lumenfield::kRun;
}

// The handle the trailing digits give, or -1 when the preview must stop.
long long ReferenceHandle(const std::string& args) {
  size_t b = 0, e = args.size();
  while (b < e && args[b] == ' ') ++b;
  while (e > b && args[e - 1] == ' ') --e;
  if (e - b > 32767) return -1;  // too long for the scan's 16-bit length
  size_t i = e;
  while (i > b && args[i - 1] >= '0' && args[i - 1] <= '9') --i;
  long long value = 0;
  if (!lumenfield::fuzz::ReferenceInt32(args.substr(i, e - i), value)) return -1;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t facts = data[0];
  std::string args(reinterpret_cast<const char*>(data + 1), size - 1);

  tk::headless::Desktop desktop;
  if (facts & 2) desktop.foreignWindows[0x700] = {"TavrineSaver16/S", {0, 0, 640, 480}};
  if (facts & 4) desktop.foreignWindows[0x800] = {"host", {0, 0, 152, 112}};
  tk::AppInfo app;
  app.prevInstance = (facts & 1) != 0;
  tk::headless::Process process(desktop, args, app);
  auto program = lumenfield::MakeProgram(process.rt);
  lumenfield::StartProgram(process.rt, *program);
  process.Advance(7000);  // a few ticks of the slideshow or the dialog

  const int32_t mode = ReferenceMode(args);
  const std::string& message = process.rt.FatalMessage();
  Check(message.size() <= lumenfield::fuzz::kMessageLimit, "a message of at most a screenful",
        std::to_string(message.size()));
  if (mode == lumenfield::kPreview) {
    long long handle = ReferenceHandle(args);
    if (handle < 0) {
      Check(process.rt.Ended() && process.rt.ExitCode() == 1 && !message.empty(),
            "a preview without a handle stops with a message");
      Check(process.os.calls.empty(), "no window call before the handle is read");
      return 0;
    }
    auto rects = process.os.Calls("GetClientRect");
    Check(!rects.empty() && rects[0] == "GetClientRect(" + std::to_string(handle) + ")",
          "the preview reads the trailing number", rects.empty() ? "" : rects[0]);
  }
  Check(message.empty(), "no stopping error outside a preview", message);
  Check(program->saverMode == mode, "the mode of the switch");
  bool endsAtOnce = mode == lumenfield::kRun && app.prevInstance && (facts & 2);
  if (process.rt.Ended())
    Check(process.rt.ExitCode() == 0 && (endsAtOnce || mode == lumenfield::kPreview),
          "only a later Run instance that finds the mark ends at once; a preview of a handle "
          "that names no window ends quietly");
  return 0;
}
