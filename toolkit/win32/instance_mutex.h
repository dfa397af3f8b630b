#pragma once
// Whether another instance of the program runs in this session: a named mutex that every
// instance holds for its whole life. The first to create it is the first instance; the
// system drops it with the last process that holds it, however that process ends.

#include <string>

namespace tk::win32 {

class InstanceMutex {
 public:
  // name: the mutex's name within the session ("Local\" is added).
  explicit InstanceMutex(const std::string& name);
  ~InstanceMutex();
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;

  // Another instance had made the mutex when this one opened it.
  bool PreviousInstance() const { return previous_; }

 private:
  void* handle_ = nullptr;
  bool previous_ = false;
};

}  // namespace tk::win32
