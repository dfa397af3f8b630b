#include "toolkit/qt/instance_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "toolkit/qt/file_lock.h"
#include "toolkit/text.h"

namespace tk::qt {

namespace {

// A directory nobody but us may enter or change, in which we may make files.
bool Private(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool UsableRuntimeDirectory(const std::string& path) {
  struct stat st {};
  return path.size() > 1 && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && Private(st) &&
         ::access(path.c_str(), W_OK | X_OK) == 0;
}

// Made 0700 when missing; refused when it is anything but a private directory of ours (a
// link included: the temporary directory is everybody's).
bool OwnTemporaryDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && Private(st) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::vector<std::string> InstanceLock::DefaultDirectories() {
  std::vector<std::string> dirs;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && UsableRuntimeDirectory(runtime))
    dirs.emplace_back(runtime);
  std::error_code ec;
  std::string tmp = std::filesystem::temp_directory_path(ec).string();
  if (ec || tmp.empty()) tmp = "/tmp";
  std::string own = tmp + "/lumenfield-" + std::to_string(::getuid());
  if (OwnTemporaryDirectory(own)) dirs.push_back(own);
  return dirs;
}

std::string InstanceLock::DisplayKey(const std::string& display) {
  std::string d = display.empty() ? std::string("none") : display;
  // Drop the screen number after the display number.
  if (auto colon = d.rfind(':'); colon != std::string::npos)
    if (auto dot = d.find('.', colon); dot != std::string::npos) d.erase(dot);
  for (char& c : d) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.';
    if (!plain) c = '_';
  }
  return d;
}

InstanceLock::InstanceLock(const std::string& display)
    : InstanceLock(DefaultDirectories(), display) {}

InstanceLock::InstanceLock(const std::vector<std::string>& directories, const std::string& display,
                           std::chrono::milliseconds gateWait) {
  for (const std::string& dir : directories)
    if (Take(dir, display, gateWait)) return;
  problem_ = "no safe place for the lock that tells instances apart";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
    problem_ += " ($XDG_RUNTIME_DIR " + Quote(runtime) +
                " is no directory of ours alone, nor is one under the temporary directory)";
  problem_ += ", so this instance counts as the first";
}

InstanceLock::~InstanceLock() {
  OpenGate();
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

void InstanceLock::OpenGate() {
  if (gate_ >= 0) ::close(gate_);
  gate_ = -1;
}

bool InstanceLock::Take(const std::string& directory, const std::string& display,
                        std::chrono::milliseconds gateWait) {
  if (directory.empty()) return false;
  std::string base = directory + "/lumenfield-" + DisplayKey(display);
  int gate = OpenLockFile(base + ".gate");
  int fd = gate >= 0 ? OpenLockFile(base + ".lock") : -1;
  if (fd < 0) {
    if (gate >= 0) ::close(gate);
    return false;
  }
  bool gateHeld = LockWithin(gate, LOCK_EX, gateWait);
  if (gateHeld) {
    // Under the gate nobody else is looking, so turning the exclusive lock into a shared
    // one (not atomic for flock) opens no window for another instance.
    previous_ = !LockWithin(fd, LOCK_EX, std::chrono::milliseconds(0));
  } else {
    // Someone keeps the gate closed: an instance is starting, or one hangs while it does.
    previous_ = true;
  }
  // Only an instance that looks under the gate holds the main file exclusively, and only for
  // a moment: a second is plenty.
  bool shared = LockWithin(fd, LOCK_SH, std::chrono::milliseconds(1000));
  if (gateHeld)
    gate_ = gate;
  else
    ::close(gate);
  if (!shared) {
    ::close(fd);
    fd = -1;
  }
  fd_ = fd;
  // Without the shared lock later instances do not see this one; that is still a lock in its
  // place, and no other directory would do better.
  return true;
}

}  // namespace tk::qt
