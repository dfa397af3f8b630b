// The Linux program: the X11 backend (Qt's GUI only once a window with windowed controls or
// a message box needs it, from a module loaded then), Main, then the event loop until the
// process ends.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "assets/embedded.h"
#include "toolkit/error.h"
#include "toolkit/qt/instance_lock.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/runtime.h"
#include "toolkit/x11/text.h"
#include "toolkit/x11/widget_module.h"
#include "toolkit/x11/x11_os.h"
#include "toolkit/x11/x11_platform.h"

int main(int argc, char** argv) {
  tk::x11::WarmUpFonts();
  // Qt, when it comes, takes its own options out of argv; the program's command line is what
  // it was given.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  tk::x11::WidgetModule widgets(argc, argv);
  std::unique_ptr<tk::x11::Connection> connection;
  std::unique_ptr<tk::x11::X11Platform> x11;
  try {
    connection = std::make_unique<tk::x11::Connection>();
    x11 = std::make_unique<tk::x11::X11Platform>(*connection, widgets);
  } catch (const tk::RuntimeError& e) {
    std::cerr << "lumenfield: " << e.what() << std::endl;
    return 1;
  }
  tk::x11::X11Platform& platform = *x11;

  tk::qt::InstanceLock lock(qEnvironmentVariable("DISPLAY").toStdString());
  lumenfield::assets::Version version = lumenfield::assets::ProgramVersion();
  tk::AppInfo info{lock.PreviousInstance(), version.major, version.minor, version.revision};

  tk::qt::QtSettingsStore store;
  tk::qt::QtRandom random;
  tk::x11::X11Os os(platform, [&widgets](const char* operation, const char* file) {
    return widgets.OpenWebAddress(operation, file);
  });
  tk::Runtime rt(platform, store, random, os, info, commandLine);
  os.Attach(rt);
  platform.Attach(rt);

  auto program = lumenfield::MakeProgram(rt);
  lumenfield::StartProgram(rt, *program);
  if (!rt.Ended()) platform.Run();
  return rt.ExitCode();
}
