#include "toolkit/qt/xcb_messages.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace tk::qt {

namespace {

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

void SilenceGoneWindowErrors() {
  // Installed again when another handler has replaced ours since; that one is then passed on to.
  QtMessageHandler current = qInstallMessageHandler(FilterMessage);
  if (current != FilterMessage) previousMessageHandler = current;
}

}  // namespace tk::qt
