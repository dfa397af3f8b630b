#include "toolkit/win32/instance_mutex.h"

#include <windows.h>

#include "toolkit/win32/wide.h"

namespace tk::win32 {

InstanceMutex::InstanceMutex(const std::string& name) {
  std::wstring full = L"Local\\" + Widen(name);
  handle_ = CreateMutexW(nullptr, FALSE, full.c_str());
  DWORD error = GetLastError();
  // Refused access means the object exists, made by someone else: not the first either.
  previous_ = handle_ ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
}

InstanceMutex::~InstanceMutex() {
  if (handle_) CloseHandle(handle_);
}

}  // namespace tk::win32
