#include "toolkit/qt/x11_errors.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
// Xlib after Qt: its macros (Bool, Status ...) clash with Qt's names.
#include <X11/Xlib.h>

namespace tk::qt {

namespace {

int trapDepth = 0;
bool trapped = false;
XErrorHandler handlerBeforeTraps = nullptr;

int RecordError(Display*, XErrorEvent*) {
  trapped = true;
  return 0;
}

QtMessageHandler previousMessageHandler = nullptr;

// Qt reports an X error as "QXcbConnection: XCB error: <code> (<name>), ...". BadWindow (3) and
// BadDrawable (9) name a window that is gone; everything else still gets through.
bool IsGoneWindowError(const QMessageLogContext& context, const QString& message) {
  if (!context.category || std::strcmp(context.category, "qt.qpa.xcb") != 0) return false;
  static const QRegularExpression gone(QStringLiteral("^QXcbConnection: XCB error: (3|9) "));
  return gone.match(message).hasMatch();
}

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsGoneWindowError(context, message)) return;
  if (previousMessageHandler) {
    previousMessageHandler(type, context, message);
    return;
  }
  QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
  std::fprintf(stderr, "%s\n", text.constData());
  std::fflush(stderr);
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), outerFailed_(trapped) {
  // What went wrong before the trap is not ours to see.
  XSync(display_, False);
  trapped = false;
  if (trapDepth++ == 0) handlerBeforeTraps = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  if (--trapDepth == 0) {
    XSetErrorHandler(handlerBeforeTraps);
    trapped = false;
  } else {
    trapped = outerFailed_ || trapped;  // the enclosing trap sees what failed in this one
  }
}

bool XErrorTrap::Failed() {
  XSync(display_, False);
  return trapped;
}

void SilenceGoneWindowErrors() {
  // Installed again when another handler has replaced ours since; that one is then passed on to.
  QtMessageHandler current = qInstallMessageHandler(FilterMessage);
  if (current != FilterMessage) previousMessageHandler = current;
}

}  // namespace tk::qt
