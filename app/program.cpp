/*
 * Wires the start-up module to its two windows by handing it factories that build them, and runs
 * its Main inside the runtime.
 */
#include "app/program.h"

#include "settings_dialog/setuplum1.h"
#include "slideshow/codelum1.h"

namespace lumenfield {

std::unique_ptr<Mainlum1> MakeProgram(tk::Runtime& rt) {
  return std::make_unique<Mainlum1>(
      rt, [](Mainlum1& m) { return std::make_unique<codelum1>(m); },
      [](Mainlum1& m) { return std::make_unique<setuplum1>(m); });
}

void StartProgram(tk::Runtime& rt, Mainlum1& program) {
  rt.RunMain([&] { program.Main(); });
}

}  // namespace lumenfield
