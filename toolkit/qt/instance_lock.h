#pragma once
// Whether another instance of the program runs on the same display, found without races.
//
// Every instance holds a shared lock on <dir>/lumenfield-<display>.lock for its whole life.
// To find out whether it is the first, an instance first takes an exclusive lock on a
// second file, the gate (<dir>/lumenfield-<display>.gate), so that only one instance at a
// time looks; it then tries an exclusive lock on the main file without waiting: granted
// means nobody else holds it (no other instance), refused means another instance holds its
// shared lock. Either way it then holds the main file shared and opens the gate. Because
// looking and taking happen under the gate, two instances starting together cannot both
// see themselves as the first. The kernel drops the locks of a process that dies.
//
// <dir> is $XDG_RUNTIME_DIR, or, when that is unset, a directory of the user's own
// (mode 0700) under the temporary directory.

#include <string>

namespace tk::qt {

class InstanceLock {
 public:
  // display: the X display's name, as $DISPLAY gives it (":0", ":57.0").
  explicit InstanceLock(const std::string& display);
  // The same in a given directory (for tests).
  InstanceLock(const std::string& directory, const std::string& display);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Another instance held the lock when this one took it.
  bool PreviousInstance() const { return previous_; }
  // The lock is held (false when its directory could not be used safely).
  bool Held() const { return fd_ >= 0; }

  // The directory the lock lives in by default; empty when no safe one exists.
  static std::string DefaultDirectory();
  // "localhost:10.0" -> "localhost_10"; the screen number does not make another display.
  static std::string DisplayKey(const std::string& display);

 private:
  void Take(const std::string& directory, const std::string& display);
  int fd_ = -1;
  bool previous_ = false;
};

}  // namespace tk::qt
