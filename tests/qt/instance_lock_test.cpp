// The previous-instance flag: held for the holder's life, per display, and without races.
#include "toolkit/qt/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using tk::qt::InstanceLock;

TEST(InstanceLock, TrueWhileAnotherHolderOnTheSameDisplayLives) {
  QTemporaryDir dir;
  std::string d = dir.path().toStdString();
  auto first = std::make_unique<InstanceLock>(d, ":57");
  ASSERT_TRUE(first->Held());
  EXPECT_FALSE(first->PreviousInstance());
  EXPECT_TRUE(InstanceLock(d, ":57").PreviousInstance());
  EXPECT_TRUE(InstanceLock(d, ":57.0").PreviousInstance());  // another screen, same display
  EXPECT_FALSE(InstanceLock(d, ":58").PreviousInstance());
  {
    InstanceLock second(d, ":57");
    first.reset();  // the earlier one ends; the later one still runs
    EXPECT_TRUE(InstanceLock(d, ":57").PreviousInstance());
  }
  EXPECT_FALSE(InstanceLock(d, ":57").PreviousInstance());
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
      locks[i] = std::make_unique<InstanceLock>(d, ":1");
    });
  go = true;
  for (auto& t : threads) t.join();
  int firsts = 0;
  for (auto& l : locks) firsts += l->PreviousInstance() ? 0 : 1;
  EXPECT_EQ(firsts, 1);
}

TEST(InstanceLock, LivesInAPrivateDirectoryWithoutXdgRuntimeDir) {
  QByteArray old = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  std::string dir = InstanceLock::DefaultDirectory();
  if (!old.isNull()) qputenv("XDG_RUNTIME_DIR", old);
  ASSERT_FALSE(dir.empty());
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
  EXPECT_EQ(InstanceLock::DisplayKey("localhost:10.0"), "localhost_10");
}

}  // namespace
