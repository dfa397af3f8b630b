// The previous-instance flag: held for the holder's life, per display, without races, never
// waited for without end, and in a safe directory whatever $XDG_RUNTIME_DIR holds.
#include "toolkit/qt/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tk::qt::InstanceLock;

// Sets an environment variable (or removes it, for null) for the object's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name), old_(qgetenv(name)) {
    had_ = qEnvironmentVariableIsSet(name);
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_ = false;
};

// A lock whose gate is open again, as an instance that has shown its window has it.
std::unique_ptr<InstanceLock> Started(const std::string& dir, const std::string& display) {
  auto lock = std::make_unique<InstanceLock>(std::vector<std::string>{dir}, display);
  lock->OpenGate();
  return lock;
}

TEST(InstanceLock, TrueWhileAnotherHolderOnTheSameDisplayLives) {
  QTemporaryDir dir;
  std::string d = dir.path().toStdString();
  auto first = Started(d, ":57");
  ASSERT_TRUE(first->Held());
  EXPECT_FALSE(first->PreviousInstance());
  EXPECT_TRUE(Started(d, ":57")->PreviousInstance());
  EXPECT_TRUE(Started(d, ":57.0")->PreviousInstance());  // another screen, same display
  EXPECT_FALSE(Started(d, ":58")->PreviousInstance());
  {
    auto second = Started(d, ":57");
    first.reset();  // the earlier one ends; the later one still runs
    EXPECT_TRUE(Started(d, ":57")->PreviousInstance());
  }
  EXPECT_FALSE(Started(d, ":57")->PreviousInstance());
  EXPECT_EQ(InstanceLock::DisplayKey("localhost:10.0"), "localhost_10");
}

TEST(InstanceLock, OfManyStartingTogetherExactlyOneIsTheFirst) {
  QTemporaryDir dir;
  std::string d = dir.path().toStdString();
  constexpr int kInstances = 16;
  std::vector<std::unique_ptr<InstanceLock>> locks(kInstances);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kInstances; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      locks[i] = Started(d, ":1");
    });
  go = true;
  for (auto& t : threads) t.join();
  int firsts = 0;
  for (auto& l : locks) firsts += l->PreviousInstance() ? 0 : 1;
  EXPECT_EQ(firsts, 1);
}

TEST(InstanceLock, TheGateStaysClosedUntilOpenedAndIsWaitedForOnlySoLong) {
  QTemporaryDir dir;
  std::vector<std::string> d{dir.path().toStdString()};
  InstanceLock first(d, ":3");
  ASSERT_FALSE(first.PreviousInstance());

  // Whoever keeps the gate closed (starting, hanging or stopped) costs a later start a bounded
  // wait, after which that start counts another instance as running.
  auto before = std::chrono::steady_clock::now();
  InstanceLock waiting(d, ":3", 300ms);
  auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_TRUE(waiting.PreviousInstance());
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 2s);

  // Once open, the next start looks at once.
  first.OpenGate();
  before = std::chrono::steady_clock::now();
  InstanceLock next(d, ":3", 10s);
  EXPECT_TRUE(next.PreviousInstance());
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
}

struct RuntimeDirRow {
  const char* name;
  std::function<std::string(const QString& base)> make;  // the value of $XDG_RUNTIME_DIR
  bool used;                                             // the lock lives there
};

TEST(InstanceLock, FallsBackToAPrivateTemporaryDirectoryWhenXdgRuntimeDirWillNotDo) {
  const RuntimeDirRow rows[] = {
      {"Usable",
       [](const QString& base) {
         std::string p = (base + "/rt").toStdString();
         ::mkdir(p.c_str(), 0700);
         return p;
       },
       true},
      {"Missing", [](const QString& base) { return (base + "/missing").toStdString(); }, false},
      {"AFile",
       [](const QString& base) {
         QFile f(base + "/file");
         f.open(QIODevice::WriteOnly);
         return f.fileName().toStdString();
       },
       false},
      {"OpenToOthers",
       [](const QString& base) {
         std::string p = (base + "/shared").toStdString();
         ::mkdir(p.c_str(), 0700);
         ::chmod(p.c_str(), 0777);
         return p;
       },
       false},
      {"Relative", [](const QString&) { return std::string("run/user"); }, false},
      {"Empty", [](const QString&) { return std::string(); }, false},
  };
  for (const RuntimeDirRow& row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir base;
    std::string value = row.make(base.path());
    ScopedEnv runtime("XDG_RUNTIME_DIR", value.c_str());
    std::vector<std::string> dirs = InstanceLock::DefaultDirectories();
    ASSERT_FALSE(dirs.empty());
    EXPECT_EQ(dirs.front() == value, row.used) << dirs.front();
    struct stat st {};
    ASSERT_EQ(::stat(dirs.back().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    // Two instances there see each other.
    auto first = Started(dirs.front(), ":61");
    EXPECT_FALSE(first->PreviousInstance());
    EXPECT_TRUE(Started(dirs.front(), ":61")->PreviousInstance());
    EXPECT_TRUE(first->Problem().empty());
  }
}

TEST(InstanceLock, SaysSoWhenNoSafePlaceExistsAtAll) {
  QTemporaryDir tmp;
  // Someone else's file where the private directory would go.
  QFile squatter(tmp.path() + "/lumenfield-" + QString::number(::getuid()));
  ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
  squatter.close();
  ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8().constData());
  ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent/run");
  EXPECT_TRUE(InstanceLock::DefaultDirectories().empty());
  InstanceLock lock(":62");
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.PreviousInstance());
  EXPECT_NE(lock.Problem().find("no safe place"), std::string::npos) << lock.Problem();
  EXPECT_NE(lock.Problem().find("/nonexistent/run"), std::string::npos) << lock.Problem();

  // Lock files that cannot be made in one directory send it on to the next.
  QTemporaryDir blocked, fine;
  ASSERT_EQ(::mkdir((blocked.path() + "/lumenfield-_63.gate").toUtf8().constData(), 0700), 0);
  InstanceLock moved({blocked.path().toStdString(), fine.path().toStdString()}, ":63");
  EXPECT_TRUE(moved.Held());
  EXPECT_TRUE(QFile::exists(fine.path() + "/lumenfield-_63.lock"));
}

}  // namespace
