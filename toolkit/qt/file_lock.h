#pragma once
// Advisory locks on files (flock), never waited for without a deadline: a lock that another
// process holds for ever (or holds while stopped) costs a caller a bounded wait, not its life.

#include <chrono>
#include <string>

namespace tk::qt {

// Opens a lock file, made with mode 0600 when missing, for reading and writing, without
// following a symbolic link and without blocking. -1 when that fails or when the path names
// anything but a regular file (a directory, a named pipe, a device).
int OpenLockFile(const std::string& path);

// flock(fd, operation), tried again until it is granted or `wait` has passed (a zero wait
// tries once). False when it was not granted in time or the call failed otherwise.
bool LockWithin(int fd, int operation, std::chrono::milliseconds wait);

// An exclusive lock on a file for the object's life, or none when it could not be had in time.
class ExclusiveFileLock {
 public:
  ExclusiveFileLock(const std::string& path, std::chrono::milliseconds wait);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace tk::qt
