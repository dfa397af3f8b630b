#pragma once
// ShellExecuteA on Linux: web addresses only, opened by the desktop's URL opener.

#include <cstdint>

namespace tk::qt {

// Nothing is run through a shell, and no local file or program is ever started from here.
// Above 32 is success, as ShellExecute answers; it needs the Qt application to exist.
int32_t OpenWebAddress(const char* operation, const char* file);

}  // namespace tk::qt
