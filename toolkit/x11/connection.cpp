/*
 * Runs the event loop of one X connection. Dispatch gives each X event to its window's handler,
 * runs what was deferred meanwhile, then takes the tasks posted by other threads, and repeats
 * until nothing is left; Wait then sleeps until more comes. Only posted_ is locked: handlers_ and
 * deferred_ belong to the dispatching thread. A pipe lets Post wake that thread out of its sleep.
 */
#include "toolkit/x11/connection.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "toolkit/error.h"
#include "toolkit/text.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>

namespace tk::x11 {

namespace {
// The window an event is about: for structure events the one that changed, not the one told.
Window SubjectOf(const XEvent& e) {
  // For these types xany.window would read the window that was told, which may be the parent, so
  // the changed window comes from the event's own field.
  switch (e.type) {
    case DestroyNotify:
      return e.xdestroywindow.window;
    case ConfigureNotify:
      return e.xconfigure.window;
    case MapNotify:
      return e.xmap.window;
    case UnmapNotify:
      return e.xunmap.window;
    case ReparentNotify:
      return e.xreparent.window;
    default:
      return e.xany.window;
  }
}
}  // namespace

namespace {
_XDisplay* OpenDisplay(std::string& problem) {
  const char* name = std::getenv("DISPLAY");
  if (!name) {
    problem = "cannot open the display: DISPLAY is not set, so there is no X display to use";
    return nullptr;
  }
  if (!*name) {
    problem = "cannot open the display: DISPLAY is empty, so there is no X display to use";
    return nullptr;
  }
  Display* display = XOpenDisplay(name);
  if (!display)
    problem = "cannot open the display " + Quote(name) +
              " named by DISPLAY: no X server there lets this program in";
  return display;
}
}  // namespace

std::unique_ptr<Connection> Connection::Open(std::string& problem) {
  Display* display = OpenDisplay(problem);
  // The constructor is private, out of make_unique's reach.
  return display ? std::unique_ptr<Connection>(new Connection(display)) : nullptr;
}

Connection::Connection()
    : Connection([] {
        std::string problem;
        Display* display = OpenDisplay(problem);
        if (!display) throw RuntimeError(problem);
        return display;
      }()) {}

Connection::Connection(Display* display) : display_(display) {
  // Non-blocking, so that draining the pipe in Dispatch ends when it is empty and Post never hangs
  // on a full one.
  if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    // No destructor runs for a constructor that throws, so the display is closed here.
    XCloseDisplay(display_);
    throw RuntimeError("Cannot make a pipe");
  }
}

Connection::~Connection() {
  close(wakeFds_[0]);
  close(wakeFds_[1]);
  XCloseDisplay(display_);
}

int Connection::Fd() const { return ConnectionNumber(display_); }

void Connection::Listen(XWindowId window, Handler handler) {
  handlers_[window] = std::move(handler);
}

void Connection::Unlisten(XWindowId window) { handlers_.erase(window); }

void Connection::Defer(std::function<void()> task) { deferred_.push_back(std::move(task)); }

void Connection::Post(std::function<void()> task) {
  {
    std::lock_guard lock(postedLock_);
    posted_.push_back(std::move(task));
  }
  char one = 1;
  // Written after the task is queued, so the woken thread finds it. A full pipe may refuse the
  // byte, as those already in it wake the thread anyway.
  [[maybe_unused]] ssize_t n = write(wakeFds_[1], &one, 1);
}

void Connection::RunDeferred() {
  while (!deferred_.empty()) {
    // Taken out first, because a task may call Defer and grow the list; what it adds runs in the
    // next round.
    auto tasks = std::move(deferred_);
    deferred_.clear();
    for (auto& t : tasks) t();
  }
}

void Connection::Dispatch() {
  for (;;) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      auto it = handlers_.find(SubjectOf(event));
      if (it != handlers_.end()) {
        Handler h = it->second;  // the handler may unlisten itself
        h(event);
      }
      RunDeferred();
    }
    char drain[64];
    // Emptied before posted_ is taken, so a later post leaves its byte for the next poll.
    while (read(wakeFds_[0], drain, sizeof drain) > 0) {
    }
    std::vector<std::function<void()>> posted;
    {
      std::lock_guard lock(postedLock_);
      // Swapped out so the tasks run without the lock and may call Post themselves.
      posted.swap(posted_);
    }
    for (auto& t : posted) {
      t();
      RunDeferred();
    }
    RunDeferred();
    XFlush(display_);
    // Work done above may have brought events or further work.
    if (XEventsQueued(display_, QueuedAlready) == 0 && !Pending()) return;
  }
}

bool Connection::Pending() {
  if (!deferred_.empty()) return true;
  std::lock_guard lock(postedLock_);
  return !posted_.empty();
}

void Connection::Wait(int timeoutMs) {
  XFlush(display_);
  // Events Xlib has already read no longer show on the socket, so poll would sleep past them.
  if (XEventsQueued(display_, QueuedAlready) > 0 || Pending()) return;
  pollfd fds[2] = {{Fd(), POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
  poll(fds, 2, timeoutMs);
}

}  // namespace tk::x11
