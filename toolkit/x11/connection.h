#pragma once
// Our own connection to the X server: its events go to whoever listens on their window, and
// work can wait until the current event is done or come from another thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace tk::x11 {

using XWindowId = unsigned long;

class Connection {
 public:
  // Opens the display named by $DISPLAY; null when it cannot be used, with why in `problem`
  // as the rest of "cannot open the display ..." naming it.
  static std::unique_ptr<Connection> Open(std::string& problem);
  // The same, throwing RuntimeError with that text.
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  _XDisplay* display() const { return display_; }
  int Fd() const;

  using Handler = std::function<void(_XEvent&)>;
  // Events whose window is `window` (for DestroyNotify and ConfigureNotify: the window the
  // event is about) go to `handler`; one handler a window, a later one replaces it.
  void Listen(XWindowId window, Handler handler);
  void Unlisten(XWindowId window);

  // Runs `task` once the event being handled is done, before the loop waits again.
  void Defer(std::function<void()> task);
  // From any thread: runs `task` on the user-interface thread soon.
  void Post(std::function<void()> task);

  // Handles every event Xlib has or the server has sent, then the deferred and posted work,
  // then sends what was asked. Never waits.
  void Dispatch();
  // Waits until an event, a posted task or the time comes (-1: no time).
  void Wait(int timeoutMs);
  // Whether anything is ready to be handled without waiting.
  bool Pending();

 private:
  explicit Connection(_XDisplay* display);
  void RunDeferred();
  _XDisplay* display_ = nullptr;
  std::map<XWindowId, Handler> handlers_;
  std::vector<std::function<void()>> deferred_;
  int wakeFds_[2] = {-1, -1};
  std::mutex postedLock_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace tk::x11
