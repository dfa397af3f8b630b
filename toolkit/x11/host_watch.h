#pragma once
// Watches the foreign windows that our windows were embedded in, by their X events (no poll),
// and reports when one goes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "toolkit/x11/connection.h"

namespace tk::x11 {

class HostWatch {
 public:
  // `gone` is called once per embedded window whose host no longer exists, after the event
  // that told us is done. Whoever `gone` captures must own this watch: it stops listening
  // when destroyed, and nothing it queued runs after that.
  HostWatch(Connection& connection, std::function<void(int32_t child)> gone);
  ~HostWatch();
  HostWatch(const HostWatch&) = delete;
  HostWatch& operator=(const HostWatch&) = delete;

  // Our window `child` now lives inside `host`, another client's window. A host that is gone
  // already (before its events were asked for) is caught by one check after asking.
  void Watch(XWindowId host, int32_t child);
  // `child` left its host (made top-level again, put elsewhere, or unloaded).
  void Forget(int32_t child);
  // Reports `child` as gone once the current event is done.
  void ReportGone(int32_t child);

 private:
  void HostGone(XWindowId host);
  Connection& connection_;
  std::function<void(int32_t)> gone_;
  std::map<int32_t, XWindowId> hostOf_;  // embedded window -> its host
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tk::x11
