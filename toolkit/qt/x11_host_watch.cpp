#include "toolkit/qt/x11_host_watch.h"

#include <QCoreApplication>
#include <vector>

#include "toolkit/qt/x11_errors.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace tk::qt {

namespace {
// A host destroyed without an event reaching us (it went before we asked for its events) is
// still noticed this soon.
constexpr int kPollMs = 250;
}  // namespace

HostWatch::HostWatch(std::function<void(int32_t)> gone, std::function<bool(int32_t)> stillOurs,
                     QObject* parent)
    : QObject(parent), gone_(std::move(gone)), stillOurs_(std::move(stillOurs)) {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &HostWatch::Poll);
}

HostWatch::~HostWatch() {
  if (filterInstalled_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void HostWatch::Watch(Display* display, XWindowId host, int32_t child) {
  display_ = display;
  hostOf_[child] = host;
  if (!filterInstalled_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    filterInstalled_ = true;
  }
  {
    // Our connection's own event mask on the host; the host's owner keeps its own.
    auto state = QueryWindow(display, host);
    XErrorTrap trap(display);
    XSelectInput(display, host, StructureNotifyMask | (state ? state->ourEventMask : 0));
  }
  if (!poll_.isActive()) poll_.start();
}

void HostWatch::Forget(int32_t child) {
  hostOf_.erase(child);
  if (hostOf_.empty()) poll_.stop();
}

void HostWatch::ReportGone(int32_t child) {
  hostOf_.erase(child);
  QMetaObject::invokeMethod(
      this, [this, child] { gone_(child); }, Qt::QueuedConnection);
}

bool HostWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || hostOf_.empty()) return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
  // The host goes, or our window inside it goes first (X destroys the inferiors before it).
  std::vector<int32_t> children;
  for (auto& [child, host] : hostOf_)
    if (destroyed->window == host || destroyed->window == static_cast<uint32_t>(child))
      children.push_back(child);
  for (int32_t child : children) ReportGone(child);
  return false;  // Qt still sees the event
}

void HostWatch::Poll() {
  std::vector<int32_t> dropped, goneChildren;
  for (auto& [child, host] : hostOf_) {
    if (!stillOurs_(child))
      dropped.push_back(child);
    else if (!WindowExists(display_, host))
      goneChildren.push_back(child);
  }
  for (int32_t child : dropped) Forget(child);
  for (int32_t child : goneChildren) ReportGone(child);
}

}  // namespace tk::qt
