// The Linux program: the Qt backend on X11, Main, then the event loop until the process ends.
#include <QApplication>
#include <string>
#include <vector>

#include "app/program.h"
#include "assets/embedded.h"
#include "toolkit/qt/instance_lock.h"
#include "toolkit/qt/qt_platform.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/qt/x11_os.h"
#include "toolkit/runtime.h"

int main(int argc, char** argv) {
  // Qt takes its own options out of argv; the program's command line is what it was given.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // One Qt pixel is one X pixel, so that positions agree with the X calls and the twips
  // follow the screen's DPI, as they would on Windows.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

  QApplication app(argc, argv);
  // The runtime decides when the process ends, not the last window Qt sees closing.
  QApplication::setQuitOnLastWindowClosed(false);

  tk::qt::InstanceLock lock(qEnvironmentVariable("DISPLAY").toStdString());
  lumenfield::assets::Version version = lumenfield::assets::ProgramVersion();
  tk::AppInfo info{lock.PreviousInstance(), version.major, version.minor, version.revision};

  tk::qt::QtPlatform platform;
  tk::qt::QtSettingsStore store;
  tk::qt::QtRandom random;
  tk::qt::X11Os os;
  tk::Runtime rt(platform, store, random, os, info, commandLine);
  os.Attach(rt);
  platform.Attach(rt);

  auto program = lumenfield::MakeProgram(rt);
  lumenfield::StartProgram(rt, *program);
  if (!rt.Ended()) QApplication::exec();
  return rt.ExitCode();
}
