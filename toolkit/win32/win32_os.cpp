/*
 * Passes window calls on to Windows, turning the toolkit's 32-bit handles into real ones on the
 * way in and back on the way out. The leading :: matters throughout, since the methods bear the
 * names of the functions they call and would otherwise find themselves. ShellExecuteA is the
 * exception to plain forwarding: it checks its arguments first and passes on only web addresses.
 */
#include "toolkit/win32/win32_os.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstring>

#include "toolkit/win32/handles.h"

namespace tk::win32 {

namespace {

// ShellExecute's answers: above 32 is success.
constexpr int32_t kShellFileNotFound = SE_ERR_FNF;
// Both codes are below 32, so a caller that tests for success the usual way sees a refusal as an
// ordinary failure.
constexpr int32_t kShellNoAssociation = SE_ERR_NOASSOC;

// Indices whose value is pointer-sized on 64-bit Windows (the owner among them): only the
// ...Ptr calls reach them there.
bool PointerIndex(int32_t index) {
  return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT ||
         index == GWLP_ID || index == GWLP_USERDATA;
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  return _strnicmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool IsWebAddress(const char* file) {
  if (!file) return false;
  // The prefix length doubles as the answer: 7 or 8 is where the host starts, 0 means neither
  // scheme matched.
  size_t skip = StartsWithNoCase(file, "http://") ? 7 : StartsWithNoCase(file, "https://") ? 8 : 0;
  if (skip == 0) return false;
  const char* host = file + skip;
  if (*host == '\0' || *host == '/' || *host == '?' || *host == '#') return false;
  for (const char* p = file; *p; ++p) {
    // Unsigned, because bytes above 0x7F would be negative where char is signed and would fail the
    // test for control characters.
    auto c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c == 0x7F || c == '"') return false;
  }
  return true;
}

int32_t Win32Os::GetClientRect(int32_t hWnd, RECT32& rect) {
  RECT r{};
  BOOL ok = ::GetClientRect(ToHwnd(hWnd), &r);
  // On failure the caller's rectangle keeps its old values.
  if (ok) rect = {r.left, r.top, r.right, r.bottom};
  return ok;
}

int32_t Win32Os::GetWindowLongA(int32_t hWnd, int32_t index) {
  if (PointerIndex(index)) return static_cast<int32_t>(::GetWindowLongPtrA(ToHwnd(hWnd), index));
  return ::GetWindowLongA(ToHwnd(hWnd), index);
}

int32_t Win32Os::SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) {
  if (PointerIndex(index))
    return static_cast<int32_t>(
        ::SetWindowLongPtrA(ToHwnd(hWnd), index, static_cast<LONG_PTR>(newLong)));
  return ::SetWindowLongA(ToHwnd(hWnd), index, newLong);
}

int32_t Win32Os::SetParent(int32_t hWndChild, int32_t hWndNewParent) {
  return ToInt32(::SetParent(ToHwnd(hWndChild), ToHwnd(hWndNewParent)));
}

int32_t Win32Os::SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y,
                              int32_t cx, int32_t cy, int32_t flags) {
  // Sign extension also carries the special handles: -1 becomes HWND_TOPMOST on 64-bit Windows
  // too.
  return ::SetWindowPos(ToHwnd(hWnd), ToHwnd(hWndInsertAfter), x, y, cx, cy,
                        static_cast<UINT>(flags));
}

int32_t Win32Os::FindWindowA(const char* className, const char* windowName) {
  return ToInt32(::FindWindowA(className, windowName));
}

int32_t Win32Os::ShowCursor(int32_t show) { return ::ShowCursor(show != 0); }

int32_t Win32Os::IsWindow(int32_t hWnd) { return ::IsWindow(ToHwnd(hWnd)); }

int32_t Win32Os::ShellExecuteA(int32_t hWnd, const char* operation, const char* file, const char*,
                               const char*, int32_t showCmd) {
  // Only a web page, opened by the user's browser: no program, document or parameters.
  if (operation && _stricmp(operation, "open") != 0) return kShellNoAssociation;
  if (!IsWebAddress(file)) return kShellFileNotFound;
  // A handle that names no window is replaced by no owner, so the page can still open.
  HWND owner = ::IsWindow(ToHwnd(hWnd)) ? ToHwnd(hWnd) : nullptr;
  HINSTANCE result = ::ShellExecuteA(owner, "open", file, nullptr, nullptr, showCmd);
  // The result is a number in the guise of a handle, so it is cast back rather than used as one.
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(result));
}

}  // namespace tk::win32
