#pragma once
// The program on a runtime: the start-up module wired to its two windows.

#include <memory>

#include "startup/Mainlum1.h"
#include "toolkit/runtime.h"

namespace lumenfield {

std::unique_ptr<Mainlum1> MakeProgram(tk::Runtime& rt);

// Runs Main on the runtime; the caller then runs the event loop unless the process ended.
void StartProgram(tk::Runtime& rt, Mainlum1& program);

}  // namespace lumenfield
