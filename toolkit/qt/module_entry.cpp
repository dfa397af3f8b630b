// The widget half as a module that the program loads only when it needs it (the dialog, a
// message box): the slideshow starts without Qt's GUI libraries.
#include "toolkit/qt/qt_on_demand.h"

extern "C" __attribute__((visibility("default"))) tk::x11::WidgetToolkit* lumenfield_widgets(
    int* argc, char** argv) {
  return new tk::qt::QtOnDemand(*argc, argv);
}
