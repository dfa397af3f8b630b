// The settings file: where it is, the one reading of its entry, what a save keeps, that a
// failed save loses nothing, and that what cannot be read is neither waited for nor written.
#include "toolkit/qt/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>

#include "toolkit/error.h"

namespace {

using namespace std::chrono_literals;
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

std::string Get(const QString& dir) {
  return QtSettingsStore(dir).GetSetting("TavrineSaver16", "Settings", "iCycleTime", "30");
}

void Save(const QString& dir, const char* value) {
  QtSettingsStore(dir).SaveSetting("TavrineSaver16", "Settings", "iCycleTime", value);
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
  EXPECT_EQ(Get(config), "900");
  QStringList files = QDir(config).entryList(QDir::Files);
  files.removeAll("TavrineSaver16.conf.lock");
  EXPECT_EQ(files, QStringList{"TavrineSaver16.conf"});  // no temporary file left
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

// What is read is the entry a save then changes; every other byte stays.
TEST(QtSettingsStore, ReadsAndChangesOneEntryAndKeepsTheRest) {
  struct Case {
    const char* name;
    QByteArray before;
    std::string read;
    QByteArray afterSaving50;
  } cases[] = {
      {"Plain", "[Settings]\niCycleTime=45\n", "45", "[Settings]\niCycleTime=50\n"},
      {"ListToOthers", "[Settings]\niCycleTime=1,5\n", "1,5", "[Settings]\niCycleTime=50\n"},
      {"Blanks", "[Settings]\niCycleTime=a, b,c \n", "a, b,c", "[Settings]\niCycleTime=50 \n"},
      {"Quoted", "[Settings]\niCycleTime=\"7\"\n", "7", "[Settings]\niCycleTime=50\n"},
      {"Empty", "[Settings]\niCycleTime=\n", "", "[Settings]\niCycleTime=50\n"},
      {"ValueOfAnotherKind", "[Settings]\niCycleTime=@Rect(1 2 3 4)\n", "@Rect(1 2 3 4)",
       "[Settings]\niCycleTime=50\n"},
      {"KeyTwiceTheFirstCounts", "[Settings]\niCycleTime=45\niCycleTime=60\n", "45",
       "[Settings]\niCycleTime=50\niCycleTime=60\n"},
      {"SectionInOtherLettersFirst", "[settings]\niCycleTime=abc\n[Settings]\niCycleTime=45\n",
       "abc", "[settings]\niCycleTime=50\n[Settings]\niCycleTime=45\n"},
      {"LettersOfKeyAndSection", "[ SETTINGS ]\nicycletime = 45\n", "45",
       "[ SETTINGS ]\nicycletime = 50\n"},
      {"OtherKeysGroupsCommentsAndLineEnds",
       "\xEF\xBB\xBF; mine\r\n[Other]\r\nb = 2\r\n[Settings]\r\nx=1\r\n  iCycleTime\t= 45 \r\n"
       "[Z]\r\nc=\xC3\xA9\r\n",
       "45",
       "\xEF\xBB\xBF; mine\r\n[Other]\r\nb = 2\r\n[Settings]\r\nx=1\r\n  iCycleTime\t= 50 \r\n"
       "[Z]\r\nc=\xC3\xA9\r\n"},
      {"NoEntryInItsSection", "[Settings]\nx=1\n\n[Other]\nb=2\n", "30",
       "[Settings]\nx=1\niCycleTime=50\n\n[Other]\nb=2\n"},
      {"NoSectionNoLastLineBreak", "[Other]\niCycleTime=2", "30",
       "[Other]\niCycleTime=2\n\n[Settings]\niCycleTime=50\n"},
      {"CommentsAndKeysOutsideDoNotCount",
       "iCycleTime=1\n[Settings]\n; iCycleTime=2\n#iCycleTime=3\n", "30",
       "iCycleTime=1\n[Settings]\n; iCycleTime=2\n#iCycleTime=3\niCycleTime=50\n"},
      {"CrLfSectionWithoutEntry", "[Settings]\r\nx=1", "30",
       "[Settings]\r\nx=1\r\niCycleTime=50\r\n"},
      // Found by fuzzing: a CR alone ends the last line; the entry must not go behind it.
      {"LastLineEndsInACrAlone", "[Other]\r\n[Settings]\r", "30",
       "[Other]\r\n[Settings]\r\niCycleTime=50\r\n"},
      {"NoSectionLastLineEndsInACrAlone", "[Other]\nb=2\r", "30",
       "[Other]\nb=2\r\n\n[Settings]\niCycleTime=50\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    QString file = dir.path() + "/TavrineSaver16.conf";
    Write(file, c.before);
    EXPECT_EQ(Get(dir.path()), c.read);
    Save(dir.path(), "50");
    EXPECT_EQ(Read(file), c.afterSaving50);
    EXPECT_EQ(Get(dir.path()), "50");
  }
}

struct Unreadable {
  const char* name;
  // Makes what lies at the settings file's path.
  std::function<void(const QString& file)> make;
  const char* why;  // part of the message
};

void MakeFifo(const QString& file) { ASSERT_EQ(::mkfifo(QFile::encodeName(file), 0600), 0); }

// The state of a path, bytes and all, to compare before and after.
std::string StateOf(const QString& file) {
  struct stat st {};
  QByteArray native = QFile::encodeName(file);
  if (::lstat(native.constData(), &st) != 0) return "absent";
  if (S_ISLNK(st.st_mode)) return "link to " + QFile::symLinkTarget(file).toStdString();
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISDIR(st.st_mode)) return "directory";
  return "file " + std::to_string(st.st_mode & 07777) + " " + Read(file).toStdString();
}

TEST(QtSettingsStore, WhatCannotBeReadIsAnErrorNamingTheFileAndIsNeverWritten) {
  const Unreadable cases[] = {
      {"NamedPipe", MakeFifo, "named pipe"},
      {"Directory", [](const QString& f) { QDir().mkpath(f); }, "directory"},
      {"Device", [](const QString& f) { QFile::link("/dev/zero", f); }, "device"},
      {"LinkLoop", [](const QString& f) { QFile::link(f, f); }, "cannot be read"},
      {"Utf16",
       [](const QString& f) {
         Write(f, QByteArray("\xFF\xFE[\0S\0]\0\n\0i\0=\0004\0005\0\n\0", 20));
       },
       "UTF-16"},
      {"Latin1",
       [](const QString& f) { Write(f, "[Other]\nname=Caf\xE9\n[Settings]\niCycleTime=45\n"); },
       "not UTF-8"},
      {"Binary",
       [](const QString& f) { Write(f, QByteArray("[Settings]\niCycleTime=45\n\0\x01\x02", 28)); },
       "control character"},
      {"Huge",
       [](const QString& f) {
         Write(f, "[Settings]\niCycleTime=45\n;" + QByteArray(QtSettingsStore::kMaxFileBytes, 'x'));
       },
       "too large"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    QString file = dir.path() + "/TavrineSaver16.conf";
    c.make(file);
    std::string before = StateOf(file);
    auto started = std::chrono::steady_clock::now();
    try {
      Get(dir.path());
      ADD_FAILURE() << "read without an error";
    } catch (const tk::RuntimeError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(file.toStdString()), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
      EXPECT_LT(message.size(), 600u);
    }
    EXPECT_THROW(Save(dir.path(), "50"), tk::RuntimeError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(StateOf(file), before);
  }
}

TEST(QtSettingsStore, ASaveGoesThroughASymbolicLinkAndKeepsItAndTheFileMode) {
  QTemporaryDir dir;
  QString file = dir.path() + "/TavrineSaver16.conf";
  // Dangling: nothing stored yet; the save makes the file it names.
  ASSERT_TRUE(QFile::link(dir.path() + "/dotfiles/lumenfield.conf", file));
  QDir().mkpath(dir.path() + "/dotfiles");
  EXPECT_EQ(Get(dir.path()), "30");
  Save(dir.path(), "45");
  EXPECT_EQ(StateOf(file), "link to " + (dir.path() + "/dotfiles/lumenfield.conf").toStdString());
  EXPECT_EQ(Read(dir.path() + "/dotfiles/lumenfield.conf"), "[Settings]\niCycleTime=45\n");

  ::chmod(QFile::encodeName(dir.path() + "/dotfiles/lumenfield.conf"), 0600);
  Save(dir.path(), "60");
  EXPECT_EQ(StateOf(dir.path() + "/dotfiles/lumenfield.conf"),
            "file 384 [Settings]\niCycleTime=60\n");
  EXPECT_EQ(Get(dir.path()), "60");
}

// A save that cannot have the lock in a second fails (and is passed over by its caller).
TEST(QtSettingsStore, ASaveWaitsForTheLockNoLongerThanASecond) {
  struct Case {
    const char* name;
    std::function<void(const QString& lock)> make;
    bool saves;
  } cases[] = {
      {"LockIsADirectory", [](const QString& l) { QDir().mkpath(l); }, false},
      {"LockIsANamedPipe", MakeFifo, false},
      // A lock file some other program left, naming another host, is no lock of ours.
      {"ForeignLockFile", [](const QString& l) { Write(l, "4242\nlumenfield\nother-host\n"); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    QString file = dir.path() + "/TavrineSaver16.conf";
    Write(file, "[Settings]\niCycleTime=45\n");
    c.make(file + ".lock");
    auto started = std::chrono::steady_clock::now();
    if (c.saves) {
      Save(dir.path(), "50");
      EXPECT_EQ(Read(file), "[Settings]\niCycleTime=50\n");
    } else {
      EXPECT_THROW(Save(dir.path(), "50"), tk::RuntimeError);
      EXPECT_EQ(Read(file), "[Settings]\niCycleTime=45\n");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  }

  // Held by another save that does not end.
  QTemporaryDir dir;
  QString file = dir.path() + "/TavrineSaver16.conf";
  Write(file, "[Settings]\niCycleTime=45\n");
  int held = ::open(QFile::encodeName(file + ".lock"), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(Save(dir.path(), "50"), tk::RuntimeError);
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, QtSettingsStore::kLockWait);
  EXPECT_LT(waited, 2s);
  ::close(held);
  EXPECT_EQ(Read(file), "[Settings]\niCycleTime=45\n");
  Save(dir.path(), "50");
  EXPECT_EQ(Read(file), "[Settings]\niCycleTime=50\n");
}

TEST(QtSettingsStore, AFailedSaveThrowsAndKeepsTheFile) {
  QTemporaryDir dir;
  const QByteArray before = "[Settings]\niCycleTime=45\n";
  // Under a regular file no directory can be made, whoever runs the test.
  Write(dir.path() + "/plain", "x");
  EXPECT_THROW(Save(dir.path() + "/plain/config", "60"), tk::RuntimeError);
  // Nor can a value of more than one line be stored.
  EXPECT_THROW(Save(dir.path(), "6\n[Other]"), tk::RuntimeError);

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
    EXPECT_THROW(Save(dir.path(), "600"), tk::RuntimeError);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(Read(file), before);
  }
}

}  // namespace
