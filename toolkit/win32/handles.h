#pragma once
// Window handles as the toolkit passes them: 32 significant bits, sign-extended on 64-bit
// Windows, as Windows itself defines them for every process.

#include <windows.h>

#include <cstdint>

namespace tk::win32 {

inline HWND ToHwnd(int32_t h) { return reinterpret_cast<HWND>(static_cast<intptr_t>(h)); }
inline int32_t ToInt32(HWND h) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(h)); }

}  // namespace tk::win32
