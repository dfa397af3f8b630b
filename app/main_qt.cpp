// The Linux program: the X11 backend (Qt's GUI only once a window with windowed controls or
// a message box needs it, from a module loaded then), Main, then the event loop until the
// process ends.
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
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

namespace {

// How long a marked window may take to become visible to other instances before the gate
// opens all the same.
constexpr std::chrono::milliseconds kMarkWait{2000};

// Waits until a window with the caption can be found by anyone: a query of ours that comes
// after the window's making and finds it means the X server has it for every client.
void WaitUntilFindable(tk::Runtime& rt, tk::x11::X11Platform& platform,
                       const std::string& caption) {
  auto deadline = std::chrono::steady_clock::now() + kMarkWait;
  while (!rt.Ended() && rt.Os().FindWindowA(nullptr, caption.c_str()) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    platform.Step(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

int main(int argc, char** argv) {
  tk::x11::WarmUpFonts();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  std::string problem;
  std::unique_ptr<tk::x11::Connection> connection = tk::x11::Connection::Open(problem);
  if (!connection) {
    std::cerr << "lumenfield: " << problem << std::endl;
    return 1;
  }
  // The display just opened is the one Qt uses, when it comes, whatever platform the
  // environment names.
  qputenv("QT_QPA_PLATFORM", "xcb");
  // Where the instance lock lives. Qt wants a runtime directory too: one that will not do
  // (missing, a file, open to others) makes it complain, so it gets the same place we use.
  std::vector<std::string> lockDirectories = tk::qt::InstanceLock::DefaultDirectories();
  if (!lockDirectories.empty() &&
      qgetenv("XDG_RUNTIME_DIR").toStdString() != lockDirectories.front())
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(lockDirectories.front()));

  // The command line belongs to the program: Qt sees none of it, so that "-platform",
  // "-display", "-stylesheet" or "-reverse" are switches like any other text.
  int qtArgc = 1;
  char programName[] = "lumenfield";
  char* qtArgv[] = {programName, nullptr};
  tk::x11::WidgetModule widgets(qtArgc, qtArgv);
  std::unique_ptr<tk::x11::X11Platform> x11;
  try {
    x11 = std::make_unique<tk::x11::X11Platform>(*connection, widgets);
  } catch (const tk::RuntimeError& e) {
    std::cerr << "lumenfield: " << e.what() << std::endl;
    return 1;
  }
  tk::x11::X11Platform& platform = *x11;

  // Taken once the display is there, so that the gate stays closed no longer than the start
  // needs.
  tk::qt::InstanceLock lock(lockDirectories, qEnvironmentVariable("DISPLAY").toStdString());
  if (!lock.Problem().empty()) std::cerr << "lumenfield: " << lock.Problem() << std::endl;
  lumenfield::assets::Version version = lumenfield::assets::ProgramVersion();
  tk::AppInfo info{lock.PreviousInstance(), version.major, version.minor, version.revision};
  // The first instance marks nothing: those after it may look at once.
  if (!info.prevInstance) lock.OpenGate();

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
  // A later instance that took the mark keeps the gate closed until the mark can be seen:
  // "look for the mark, mark, show" is then one step for every instance starting meanwhile.
  if (info.prevInstance && !rt.Ended() && program->saverMode == lumenfield::kRun)
    WaitUntilFindable(rt, platform, std::string(lumenfield::kMarkerCaption));
  lock.OpenGate();
  if (!rt.Ended()) platform.Run();
  return rt.ExitCode();
}
