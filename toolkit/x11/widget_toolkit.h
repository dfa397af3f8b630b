#pragma once
// The toolkit for windows with windowed controls (the settings dialog) and for message
// boxes, made only when one of them is first needed, so that the slideshow never pays for it.

#include <cstdint>
#include <functional>
#include <string>

namespace tk {
class Platform;
}

namespace tk::x11 {

class WidgetToolkit {
 public:
  virtual ~WidgetToolkit() = default;
  virtual bool Made() const = 0;
  // Makes the toolkit on the first call: the platform that makes its windows' peers.
  virtual Platform& Widgets() = 0;
  // Hides the toolkit's own windows and shows the message until the user closes it.
  virtual void ShowMessage(const std::string& message) = 0;
  // Runs the toolkit's event loop until Exit: it also calls `serve` whenever our own
  // connection (`fd`) is readable and before it waits, and `fire` when WakeIn's time comes.
  virtual int RunLoop(int fd, std::function<void()> serve, std::function<void()> fire) = 0;
  virtual void Exit(int code) = 0;
  // `fire` of RunLoop, in that many milliseconds (negative: not at all).
  virtual void WakeIn(int64_t ms) = 0;
  // The cursor over the toolkit's windows: blank or as usual.
  virtual void SetCursorHidden(bool hidden) = 0;
  // ShellExecuteA's work: a web address opened by the desktop's means (does not make the
  // toolkit; without it, nothing opens).
  virtual int32_t OpenWebAddress(const char* operation, const char* file) = 0;
};

}  // namespace tk::x11
