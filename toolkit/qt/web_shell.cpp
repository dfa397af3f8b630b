/*
 * Hands an http or https address that names a host to the desktop's opener and answers in
 * ShellExecute's codes; other requests are turned away before the opener is reached.
 */
#include "toolkit/qt/web_shell.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace tk::qt {

namespace {
constexpr int32_t kShellDone = 33;
constexpr int32_t kShellFileNotFound = 2;
constexpr int32_t kShellNoAssociation = 31;
}  // namespace

int32_t OpenWebAddress(const char* operation, const char* file) {
  // A null operation counts as "open" and case is ignored: "OPEN" passes, "print" answers 31.
  if (operation && QByteArray(operation).toLower() != "open") return kShellNoAssociation;
  if (!file) return kShellFileNotFound;
  QUrl url(QString::fromLatin1(file), QUrl::StrictMode);
  bool web = url.isValid() &&
             (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
             !url.host().isEmpty();
  if (!web) return kShellFileNotFound;
  if (!qGuiApp) return kShellNoAssociation;
  return QDesktopServices::openUrl(url) ? kShellDone : kShellNoAssociation;
}

}  // namespace tk::qt
