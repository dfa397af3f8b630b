// The settings file: where it is, what it holds, and that a failed save loses nothing.
#include "toolkit/qt/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "toolkit/error.h"

namespace {

using tk::qt::QtSettingsStore;

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

ino_t Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST(QtSettingsStore, SavesAtomicallyToTheConfigFileAndReadsBack) {
  QTemporaryDir dir;
  QString config = dir.path() + "/config";  // made on the first save
  QtSettingsStore store(config);
  QString file = config + "/TavrineSaver16.conf";
  EXPECT_EQ(store.GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30"), "30");
  store.SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "45");
  EXPECT_EQ(Read(file), "[Settings]\niCycleTime=45\n");
  EXPECT_EQ(store.Where("TavrineSaver16"), file.toStdString());
  ino_t first = Inode(file);
  store.SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "900");
  EXPECT_NE(Inode(file), first);  // a new file renamed over the old one, never rewritten in place
  EXPECT_EQ(QtSettingsStore(config).GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30"),
            "900");
  EXPECT_TRUE(QDir(config).entryList(QDir::Files).contains("TavrineSaver16.conf"));
  EXPECT_EQ(QDir(config).entryList(QDir::Files).size(), 1);  // no temporary file left
}

TEST(QtSettingsStore, FollowsXdgConfigHome) {
  QTemporaryDir dir;
  QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  QtSettingsStore store;
  store.SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "12");
  qputenv("XDG_CONFIG_HOME", old);
  EXPECT_EQ(Read(dir.path() + "/TavrineSaver16.conf"), "[Settings]\niCycleTime=12\n");
}

TEST(QtSettingsStore, GivesBackTheStoredTextAsItStands) {
  struct Case {
    QByteArray line;
    std::string read;
  } cases[] = {{"iCycleTime=1,5", "1,5"},  // a list to QSettings
               {"iCycleTime=a, b,c", "a, b,c"},
               {"iCycleTime=\"7\"", "7"},
               {"iCycleTime=abc", "abc"},
               {"iCycleTime=", ""},
               {"other=1", "30"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    QTemporaryDir dir;  // one file each: QSettings caches what it read per file
    Write(dir.path() + "/TavrineSaver16.conf", "[Settings]\n" + c.line + "\n");
    EXPECT_EQ(
        QtSettingsStore(dir.path()).GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30"),
        c.read);
  }
}

TEST(QtSettingsStore, AFailedSaveThrowsAndKeepsTheFile) {
  QTemporaryDir dir;
  const QByteArray before = "[Settings]\niCycleTime=45\n";
  // Under a regular file no directory can be made, whoever runs the test.
  Write(dir.path() + "/plain", "x");
  EXPECT_THROW(QtSettingsStore(dir.path() + "/plain/config")
                   .SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "60"),
               tk::RuntimeError);

  // A full disk: no file may grow beyond a few bytes while the save runs.
  QString file = dir.path() + "/TavrineSaver16.conf";
  Write(file, before);
  {
    QtSettingsStore store(dir.path());
    ASSERT_EQ(store.GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30"), "45");
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 8;
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    bool threw = false;
    try {
      store.SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "600");
    } catch (const tk::RuntimeError&) {
      threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_TRUE(threw);
    EXPECT_EQ(Read(file), before);
    // Nor does the failed value linger for a later read in the same process.
    EXPECT_EQ(store.GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30"), "45");
  }

  // A directory we may not write to (root may write anywhere, so only for others).
  if (geteuid() != 0) {
    chmod(QFile::encodeName(dir.path()).constData(), 0500);
    EXPECT_THROW(
        QtSettingsStore(dir.path()).SaveSetting("TavrineSaver16", "Settings", "iCycleTime", "600"),
        tk::RuntimeError);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(Read(file), before);
  }
}

}  // namespace
