#pragma once
// Watches the foreign windows that our windows were embedded in, and reports when one goes.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>

#include "toolkit/qt/x11_windows.h"

struct _XDisplay;

namespace tk::qt {

class HostWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  // `gone` is called once per embedded window whose host no longer exists, from the event
  // loop, never inside the X event that told us. `stillOurs` says whether a window is still
  // one of our loaded windows (an unloaded one needs no watching).
  HostWatch(std::function<void(int32_t child)> gone, std::function<bool(int32_t)> stillOurs,
            QObject* parent);
  ~HostWatch() override;

  // Our window `child` now lives inside `host`, another client's window.
  void Watch(_XDisplay* display, XWindowId host, int32_t child);
  // `child` left its host (made top-level again or put elsewhere).
  void Forget(int32_t child);
  // Reports `child` as gone on the next turn of the event loop.
  void ReportGone(int32_t child);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void Poll();

  std::function<void(int32_t)> gone_;
  std::function<bool(int32_t)> stillOurs_;
  _XDisplay* display_ = nullptr;
  std::map<int32_t, XWindowId> hostOf_;  // embedded window -> its host
  QTimer poll_;
  bool filterInstalled_ = false;
};

}  // namespace tk::qt
