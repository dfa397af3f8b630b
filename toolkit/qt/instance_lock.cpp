#include "toolkit/qt/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace tk::qt {

namespace {
int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int Flock(int fd, int op) {
  int r;
  do r = ::flock(fd, op);
  while (r != 0 && errno == EINTR);
  return r;
}

// A directory that is ours alone: made 0700 when missing, refused when someone else's.
bool PrivateDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}
}  // namespace

std::string InstanceLock::DefaultDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  std::error_code ec;
  std::string tmp = std::filesystem::temp_directory_path(ec).string();
  if (ec || tmp.empty()) tmp = "/tmp";
  std::string dir = tmp + "/lumenfield-" + std::to_string(::getuid());
  return PrivateDirectory(dir) ? dir : std::string();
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

InstanceLock::InstanceLock(const std::string& display) { Take(DefaultDirectory(), display); }

InstanceLock::InstanceLock(const std::string& directory, const std::string& display) {
  Take(directory, display);
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

void InstanceLock::Take(const std::string& directory, const std::string& display) {
  if (directory.empty()) return;
  std::string base = directory + "/lumenfield-" + DisplayKey(display);
  int gate = OpenLockFile(base + ".gate");
  if (gate < 0) return;
  int fd = OpenLockFile(base + ".lock");
  if (fd >= 0 && Flock(gate, LOCK_EX) == 0) {
    if (Flock(fd, LOCK_EX | LOCK_NB) == 0) {
      previous_ = false;
    } else {
      previous_ = errno == EWOULDBLOCK;
    }
    // Under the gate nobody else is looking, so turning the exclusive lock into a shared
    // one (not atomic for flock) opens no window for another instance.
    if (Flock(fd, LOCK_SH) == 0) {
      fd_ = fd;
      fd = -1;
    }
  }
  if (fd >= 0) ::close(fd);
  ::close(gate);  // opens the gate
}

}  // namespace tk::qt
