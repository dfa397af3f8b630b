#pragma once
// Whether another instance of the program runs on the same display, found without races.
//
// Every instance holds a shared lock on <dir>/lumenfield-<display>.lock for its whole life.
// To find out whether it is the first, an instance first takes an exclusive lock on a
// second file, the gate (<dir>/lumenfield-<display>.gate), so that only one instance at a
// time looks; it then tries an exclusive lock on the main file without waiting: granted
// means nobody else holds it (no other instance), refused means another instance holds its
// shared lock. Either way it then holds the main file shared. The gate stays closed until
// the instance opens it (OpenGate): a later instance that marks its window keeps it closed
// until the mark can be seen, so that the ones after it see the mark, however close together
// they start. The kernel drops the locks of a process that dies.
//
// No lock is waited for without a deadline: a gate that another process keeps closed for
// longer (one that hangs, or is stopped, while it holds it) counts as another instance
// running.
//
// <dir> is $XDG_RUNTIME_DIR when that is a directory of ours that nobody else may enter;
// otherwise (unset, missing, a file, someone else's, open to others, not writable) a
// directory of the user's own (mode 0700) under the temporary directory.

#include <chrono>
#include <string>
#include <vector>

namespace tk::qt {

class InstanceLock {
 public:
  static constexpr std::chrono::milliseconds kGateWait{2000};

  // display: the X display's name, as $DISPLAY gives it (":0", ":57.0").
  explicit InstanceLock(const std::string& display);
  // The same in the first usable one of the given directories (for tests).
  InstanceLock(const std::vector<std::string>& directories, const std::string& display,
               std::chrono::milliseconds gateWait = kGateWait);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Another instance held the lock when this one took it, or the gate could not be had.
  bool PreviousInstance() const { return previous_; }
  // The lock is held (false when no directory could be used safely).
  bool Held() const { return fd_ >= 0; }
  // Why there is no lock, for a word to the user; empty while it is held.
  const std::string& Problem() const { return problem_; }
  // Lets the next starting instance look. Done by the destructor at the latest.
  void OpenGate();

  // The directories the lock may live in, best first; none when no safe one exists.
  static std::vector<std::string> DefaultDirectories();
  // "localhost:10.0" -> "localhost_10"; the screen number does not make another display.
  static std::string DisplayKey(const std::string& display);

 private:
  bool Take(const std::string& directory, const std::string& display,
            std::chrono::milliseconds gateWait);
  int fd_ = -1;
  int gate_ = -1;
  bool previous_ = false;
  std::string problem_;
};

}  // namespace tk::qt
