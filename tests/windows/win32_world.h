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
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

inline Pixels Grab(HWND w) {
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r{};
  GetClientRect(w, &r);
  Pixels p{r.right, r.bottom, std::vector<uint32_t>(static_cast<size_t>(r.right) * r.bottom)};
  HDC window = GetDC(w);
  HDC memory = CreateCompatibleDC(window);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, window, 0, 0, SRCCOPY);
  GdiFlush();
  std::memcpy(p.rgb.data(), bits, p.rgb.size() * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(w, window);
  return p;
}

// Kept as a bitmap beside the end-to-end tests' screenshots, to be looked at.
inline void SaveShot(const Pixels& p, const std::string& name) {
  const char* session = std::getenv("LUMENFIELD_WINE_SESSION");
  if (!session) return;
  std::string dir = "Z:" + std::string(session) + "/../e2e-shots";
  for (char& c : dir)
    if (c == '/') c = '\\';
  CreateDirectoryA(dir.c_str(), nullptr);
  FILE* f = std::fopen((dir + "\\" + name + ".bmp").c_str(), "wb");
  if (!f) return;
  BITMAPINFOHEADER h{sizeof h, p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  DWORD bytes = static_cast<DWORD>(p.rgb.size() * 4);
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(sizeof fh + sizeof h + bytes), 0, 0,
                      static_cast<DWORD>(sizeof fh + sizeof h)};
  std::fwrite(&fh, sizeof fh, 1, f);
  std::fwrite(&h, sizeof h, 1, f);
  std::fwrite(p.rgb.data(), 4, p.rgb.size(), f);
  std::fclose(f);
}

}  // namespace lumenfield::testing
