#pragma once
// Pixels read back from a window or the screen, and kept as a bitmap to be looked at: shared by
// the in-process tests and the end-to-end host.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace lumenfield::testing {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// What a window (null: the screen) shows in its top-left width x height pixels.
inline Pixels GrabPixels(HWND w, int width, int height) {
  Pixels p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  HDC source = GetDC(w);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  GdiFlush();
  std::memcpy(p.rgb.data(), bits, p.rgb.size() * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(w, source);
  return p;
}

// Kept as <session>/../e2e-shots/<name>.bmp, beside the other screenshots, to be looked at.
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
