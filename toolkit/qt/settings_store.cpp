#include "toolkit/qt/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "toolkit/error.h"
#include "toolkit/qt/file_lock.h"
#include "toolkit/qt/settings_text.h"
#include "toolkit/text.h"

namespace tk::qt {

namespace {

QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString DefaultConfigDir() {
  QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + QStringLiteral("/.config");
}

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw RuntimeError("the settings file " + Quote(path) + " " + why);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no regular file";
}

// The file's bytes, or null when there is none. A path that is no regular file is refused
// before it is opened, and the open itself cannot block, so neither a named pipe nor a device
// can hold the program up.
std::optional<std::string> ReadSettingsFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;  // a dangling link too
    Fail(path, std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  if (!S_ISREG(st.st_mode)) Fail(path, std::string("is ") + KindOf(st.st_mode) + ", not a file");
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(path, std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  std::string bytes;
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);  // not swapped meanwhile
  int error = 0;
  while (regular && bytes.size() <= QtSettingsStore::kMaxFileBytes) {
    char buffer[65536];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!regular) Fail(path, "is not a file");
  if (error != 0) Fail(path, std::string("cannot be read (") + std::strerror(error) + ")");
  if (bytes.size() > QtSettingsStore::kMaxFileBytes)
    Fail(path, "is too large to be a settings file (more than " +
                   std::to_string(QtSettingsStore::kMaxFileBytes) + " bytes)");
  if (auto problem = NotSettingsText(bytes)) Fail(path, *problem);
  return bytes;
}

// The file a path names at the end of its chain of symbolic links (the path itself when it
// is none), so that a save replaces the file and keeps the link.
std::string LinkTarget(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    char target[4096];
    ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n < 0 || static_cast<size_t>(n) >= sizeof target) return path;
    std::string next(target, static_cast<size_t>(n));
    if (next.empty() || next[0] != '/') {
      auto slash = path.rfind('/');
      next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
    }
    path = next;
  }
  Fail(path, "is a chain of too many symbolic links");
}

}  // namespace

QtSettingsStore::QtSettingsStore(QString configDir)
    : dir_(configDir.isEmpty() ? DefaultConfigDir() : std::move(configDir)) {}

QString QtSettingsStore::FileOf(std::string_view app) const {
  return dir_ + QLatin1Char('/') + Q(app) + QStringLiteral(".conf");
}

std::string QtSettingsStore::Where(std::string_view app) const {
  return Shown(FileOf(app).toStdString());
}

std::string QtSettingsStore::GetSetting(std::string_view app, std::string_view section,
                                        std::string_view key, std::string_view defaultValue) {
  auto text = ReadSettingsFile(Native(FileOf(app)));
  if (!text) return std::string(defaultValue);
  auto value = EntryValue(*text, section, key);
  return value ? *value : std::string(defaultValue);
}

void QtSettingsStore::SaveSetting(std::string_view app, std::string_view section,
                                  std::string_view key, std::string_view value) {
  std::string path = Native(FileOf(app));
  if (value.find_first_of("\r\n") != std::string_view::npos || NotSettingsText(value))
    throw RuntimeError("the value " + Quote(value) + " cannot be stored as one line of text");
  if (!QDir().mkpath(dir_))
    Fail(path, "cannot be written: its directory " + Quote(Native(dir_)) + " cannot be made");
  ExclusiveFileLock lock(path + ".lock", kLockWait);
  if (!lock.Held())
    Fail(path, "cannot be written: its lock " + Quote(path + ".lock") +
                   " is held by another program, or is no file of ours");
  std::string target = LinkTarget(path);
  std::optional<std::string> before = ReadSettingsFile(target);  // what it cannot read it keeps
  std::string after = WithEntryValue(before ? *before : std::string(), section, key, value);
  if (before && after == *before) return;
  QSaveFile out(QFile::decodeName(target.c_str()));
  // Never write in place: a save cut short must leave the old file.
  out.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk) shows in what write answers.
  bool written = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                 out.write(after.data(), static_cast<qint64>(after.size())) ==
                     static_cast<qint64>(after.size()) &&
                 out.commit();
  if (!written)
    Fail(target, "cannot be written (" + out.errorString().toStdString() +
                     "; no permission to write there, or the disk is full)");
}

}  // namespace tk::qt
