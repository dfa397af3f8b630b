#include "toolkit/x11/host_watch.h"

#include <memory>
#include <vector>

#include "toolkit/x11/x11_errors.h"
#include "toolkit/x11/x11_windows.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>

namespace tk::x11 {

HostWatch::HostWatch(Connection& connection, std::function<void(int32_t)> gone)
    : connection_(connection), gone_(std::move(gone)) {}

HostWatch::~HostWatch() {
  *alive_ = false;
  for (auto& [child, host] : hostOf_) connection_.Unlisten(host);
}

void HostWatch::Watch(XWindowId host, int32_t child) {
  Forget(child);
  hostOf_[child] = host;
  Display* display = connection_.display();
  connection_.Listen(host, [this, host](XEvent& e) {
    if (e.type == DestroyNotify) HostGone(host);
  });
  {
    // Our connection's own event mask on the host; the host's owner keeps its own.
    auto state = QueryWindow(display, host);
    XErrorTrap trap(display);
    XSelectInput(display, host, StructureNotifyMask | (state ? state->ourEventMask : 0));
  }
  // Gone before we asked for its events: no event will tell us.
  if (!WindowExists(display, host)) ReportGone(child);
}

void HostWatch::Forget(int32_t child) {
  auto it = hostOf_.find(child);
  if (it == hostOf_.end()) return;
  XWindowId host = it->second;
  hostOf_.erase(it);
  for (auto& [c, h] : hostOf_)
    if (h == host) return;  // another of ours still lives there
  connection_.Unlisten(host);
}

void HostWatch::ReportGone(int32_t child) {
  Forget(child);
  std::weak_ptr<bool> alive = alive_;
  connection_.Defer([this, alive, child] {
    if (auto a = alive.lock(); a && *a) gone_(child);
  });
}

void HostWatch::HostGone(XWindowId host) {
  std::vector<int32_t> children;
  for (auto& [child, h] : hostOf_)
    if (h == host) children.push_back(child);
  for (int32_t child : children) ReportGone(child);
}

}  // namespace tk::x11
