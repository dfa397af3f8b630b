// The Windows program, lumenfield.scr: the Win32 backend, Main, then the message loop until
// the process ends.
#include <windows.h>

#include <string>

#include "app/program.h"
#include "assets/embedded.h"
#include "toolkit/runtime.h"
#include "toolkit/win32/command_line.h"
#include "toolkit/win32/instance_mutex.h"
#include "toolkit/win32/registry_store.h"
#include "toolkit/win32/win32_os.h"
#include "toolkit/win32/win32_platform.h"
#include "toolkit/win32/win32_random.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The arguments as given: the start-up procedure trims only blanks, so a tab or a
  // repeated blank must reach it (WinMain's own argument has lost those at its front).
  std::string commandLine = tk::win32::ArgumentsOf(GetCommandLineA());

  // Held until the process ends, so that later instances see this one.
  tk::win32::InstanceMutex instanceMutex("TavrineSaver16.Lumenfield");
  lumenfield::assets::Version version = lumenfield::assets::ProgramVersion();
  tk::AppInfo info{instanceMutex.PreviousInstance(), version.major, version.minor,
                   version.revision};

  tk::win32::Win32Platform platform(instance);
  tk::win32::RegistryStore store;
  tk::win32::Win32Random random;
  tk::win32::Win32Os os;
  tk::Runtime rt(platform, store, random, os, info, commandLine);
  platform.Attach(rt);

  auto program = lumenfield::MakeProgram(rt);
  lumenfield::StartProgram(rt, *program);
  if (!rt.Ended()) platform.RunMessageLoop();
  return rt.ExitCode();
}
