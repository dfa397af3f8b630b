// The dialog's field text through cmdOk_Click: OK stores a value within 2..900 (the field's
// number clamped, or the loaded value clamped when the text is no number) or, when the store
// fails, leaves the entry as it was; the dialog closes either way. The first byte picks the
// stored value and whether saves fail.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "app/program.h"
#include "fuzz/fuzz_check.h"
#include "settings_dialog/setuplum1.h"
#include "toolkit/headless/headless.h"

using lumenfield::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::optional<std::string> kStored[] = {
      std::nullopt, "30", "45", "0", "1000", "-5", "2147483647", "-2147483648"};
  const uint8_t facts = data[0];
  const std::optional<std::string>& stored = kStored[(facts >> 1) % std::size(kStored)];
  std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);

  tk::headless::Desktop desktop;
  const auto key = std::make_tuple(std::string("TavrineSaver16"), std::string("Settings"),
                                   std::string("iCycleTime"));
  if (stored) desktop.settings[key] = *stored;
  tk::headless::Process process(desktop, "/c");
  auto program = lumenfield::MakeProgram(process.rt);
  lumenfield::StartProgram(process.rt, *program);
  Check(!process.rt.Ended(), "the dialog opens");
  desktop.failSaves = (facts & 1) != 0;
  auto& dialog = static_cast<lumenfield::setuplum1&>(program->Setuplum1());
  tk::headless::Drive(dialog).TextEdited(dialog.CycleTime, typed);
  tk::headless::Drive(dialog).Press(dialog.cmdOk);

  Check(process.rt.Ended() && process.rt.ExitCode() == 0 && process.rt.FatalMessage().empty(),
        "OK closes the dialog without a word", process.rt.FatalMessage());
  auto it = desktop.settings.find(key);
  if (desktop.failSaves) {
    Check(it == desktop.settings.end() ? !stored : stored && it->second == *stored,
          "a failed save leaves the entry");
    return 0;
  }
  long long loaded = 30, value = 0;
  if (stored) lumenfield::fuzz::ReferenceInt32(*stored, loaded);
  if (!lumenfield::fuzz::ReferenceInt32(typed, value)) value = loaded;
  long long expected = value > 900 ? 900 : value < 2 ? 2 : value;
  Check(it != desktop.settings.end() && it->second == std::to_string(expected),
        "OK stores the clamped value", it == desktop.settings.end() ? "(absent)" : it->second);
  return 0;
}
