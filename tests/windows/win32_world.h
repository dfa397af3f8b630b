#pragma once
// A runtime on the Win32 backend for widget tests, with the real OS calls and the settings
// under a key of the tests' own.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/pixels.h"
#include "toolkit/runtime.h"
#include "toolkit/win32/form_peer.h"
#include "toolkit/win32/registry_store.h"
#include "toolkit/win32/win32_os.h"
#include "toolkit/win32/win32_platform.h"
#include "toolkit/win32/win32_random.h"

namespace lumenfield::testing {

struct Win32World {
  tk::win32::Win32Platform platform;
  tk::win32::RegistryStore store{"Software\\LumenfieldTests"};
  tk::win32::Win32Random random;
  tk::win32::Win32Os os;
  tk::Runtime rt;
  // The command line is what a program run on this world reads.
  explicit Win32World(std::string commandLine = "")
      : rt{platform, store, random, os, tk::AppInfo{}, std::move(commandLine)} {
    platform.Attach(rt);
  }

  // Lets the messages waiting be handled, for a while.
  void Pump(int ms = 50) {
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
      platform.Pump();
      Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
  }
};

inline HWND WindowOf(tk::Form& f) { return tk::win32::Win32PeerOf(f)->Window(); }
inline HWND WindowOf(tk::Form& f, const tk::Control& c) {
  return tk::win32::Win32PeerOf(f)->WindowOf(c);
}

// The client rectangle relative to the parent's client area (the screen for a top-level one).
inline RECT ClientPlace(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  HWND parent = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetAncestor(w, GA_PARENT) : nullptr;
  MapWindowPoints(w, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The window's client pixels as painted now, as 0x00RRGGBB, row by row.
inline Pixels Grab(HWND w) {
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r{};
  GetClientRect(w, &r);
  return GrabPixels(w, r.right, r.bottom);
}

}  // namespace lumenfield::testing
