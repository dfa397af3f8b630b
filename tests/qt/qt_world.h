#pragma once
// A runtime on the Qt backend for widget tests: no X calls, settings in a temporary folder.

#include <QTemporaryDir>

#include "toolkit/qt/appearance.h"
#include "toolkit/qt/form_peer.h"
#include "toolkit/qt/qt_platform.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/runtime.h"

namespace lumenfield::testing {

class NoOs : public tk::OsCalls {
 public:
  int32_t GetClientRect(int32_t, tk::RECT32&) override { return 0; }
  int32_t GetWindowLongA(int32_t, int32_t) override { return 0; }
  int32_t SetWindowLongA(int32_t, int32_t, int32_t) override { return 0; }
  int32_t SetParent(int32_t, int32_t) override { return 0; }
  int32_t SetWindowPos(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
    return 0;
  }
  int32_t FindWindowA(const char*, const char*) override { return 0; }
  int32_t ShowCursor(int32_t) override { return 0; }
  int32_t ShellExecuteA(int32_t, const char*, const char*, const char*, const char*,
                        int32_t) override {
    return 0;
  }
};

struct QtWorld {
  QTemporaryDir dir;
  tk::qt::QtPlatform platform;
  tk::qt::QtSettingsStore store{dir.path()};
  tk::qt::QtRandom random;
  NoOs os;
  tk::Runtime rt{platform, store, random, os, tk::AppInfo{}, ""};
  QtWorld() { platform.Attach(rt); }

  float tx() { return platform.TwipsPerPixelX(); }
  float ty() { return platform.TwipsPerPixelY(); }
};

inline tk::qt::QtFormPeer& PeerOf(tk::Form& f) { return *tk::qt::QtPeerOf(f); }

}  // namespace lumenfield::testing
