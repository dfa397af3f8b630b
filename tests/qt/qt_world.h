#pragma once
// A runtime on the Qt backend for widget tests: no X calls, settings in a temporary folder.

#include <QTemporaryDir>

#include "toolkit/qt/appearance.h"
#include "toolkit/qt/form_peer.h"
#include "toolkit/qt/qt_platform.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/null_os.h"
#include "toolkit/runtime.h"

namespace lumenfield::testing {

struct QtWorld {
  QTemporaryDir dir;
  tk::qt::QtPlatform platform;
  tk::qt::QtSettingsStore store{dir.path()};
  tk::qt::QtRandom random;
  tk::NullOs os;
  tk::Runtime rt{platform, store, random, os, tk::AppInfo{}, ""};
  QtWorld() { platform.Attach(rt); }

  float tx() { return platform.TwipsPerPixelX(); }
  float ty() { return platform.TwipsPerPixelY(); }
};

inline tk::qt::QtFormPeer& PeerOf(tk::Form& f) { return *tk::qt::QtPeerOf(f); }

}  // namespace lumenfield::testing
