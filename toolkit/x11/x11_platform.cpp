/*
 * Runs the toolkit's event loop on X11, picks the kind of peer for each form and converts pixels
 * to twips. Timed work sits in two places, one wake-up time for the runtime and a list of delayed
 * tasks; NextDue merges them to bound the next wait. Run waits on the X connection itself until
 * the widget toolkit is made, then hands over to that toolkit's loop, and both go through Serve.
 */
#include "toolkit/x11/x11_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/x11/x11_errors.h"
#include "toolkit/x11/x11_form_peer.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrender.h>

namespace tk::x11 {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kDefaultDpi = 96;

// The logical DPI as X desktops set it (Xft.dpi in the resource database), else 96.
double LogicalDpi(Display* display) {
  // Null when the server holds no resource string; otherwise the string belongs to Xlib and must
  // not be freed.
  const char* resources = XResourceManagerString(display);
  if (!resources) return kDefaultDpi;
  std::string text(resources);
  for (size_t at = 0; (at = text.find("Xft.dpi:", at)) != std::string::npos; at += 8) {
    // Only a match at the start of a line counts, so "foo.Xft.dpi:" is passed over. From "Xft.dpi:
    // 120" atof reads 120; text that is no number gives 0 and the search goes on.
    if (at != 0 && text[at - 1] != '\n') continue;
    double dpi = std::atof(text.c_str() + at + 8);
    if (dpi > 0) return dpi;
  }
  return kDefaultDpi;
}

// Whether every control is drawn by its window (or is a timer): then the thin peer will do.
class WindowedFinder : public ControlVisitor {
 public:
  bool found = false;
  void Visit(PictureBox&) override { found = true; }
  void Visit(TextBox&) override { found = true; }
  void Visit(Frame&) override { found = true; }
  void Visit(CommandButton&) override { found = true; }
};

}  // namespace

namespace {
// The slideshow is drawn with XRender: a server without it cannot show it.
Connection& WithRender(Connection& connection) {
  int event = 0, error = 0;
  if (!XRenderQueryExtension(connection.display(), &event, &error))
    throw RuntimeError("The X server has no RENDER extension");
  return connection;
}
}  // namespace

// Members are initialised in the header's order, connection_ first, so a server without RENDER
// throws before the fonts and pictures are made. At 96 dpi a pixel is 1440 / 96 = 15 twips, at 120
// dpi 12.
X11Platform::X11Platform(Connection& connection, WidgetToolkit& widgets)
    : connection_(WithRender(connection)),
      widgets_(widgets),
      twipsPerPixel_(static_cast<float>(kTwipsPerInch / LogicalDpi(connection.display()))),
      fonts_(connection.display(), DefaultScreen(connection.display()),
             LogicalDpi(connection.display())),
      pictures_(connection),
      cursor_(connection) {
  InstallQuietErrorHandler();
  // Qt's windows get it too, also when Qt is made later.
  cursor_.onChange = [this](bool hidden) { widgets_.SetCursorHidden(hidden); };
}

X11Platform::~X11Platform() = default;

std::unique_ptr<FormPeer> X11Platform::CreateFormPeer(Form& form, FormEvents& events) {
  // The choice rests on the controls the form has at this moment; one windowed control is enough
  // to need the widget toolkit.
  WindowedFinder finder;
  for (Control* c : form.AllControls()) c->Accept(finder);
  if (!finder.found) return std::make_unique<X11FormPeer>(*this, form, events);
  return widgets_.Widgets().CreateFormPeer(form, events);
}

SizeF X11Platform::MeasureText(const Font& font, std::string_view text) {
  TextSize s = fonts_.Measure(font, text);
  return {static_cast<float>(s.width) * twipsPerPixel_,
          static_cast<float>(s.height) * twipsPerPixel_};
}

float X11Platform::ScreenWidth() {
  Display* d = connection_.display();
  return static_cast<float>(DisplayWidth(d, DefaultScreen(d))) * twipsPerPixel_;
}

float X11Platform::ScreenHeight() {
  Display* d = connection_.display();
  return static_cast<float>(DisplayHeight(d, DefaultScreen(d))) * twipsPerPixel_;
}

int64_t X11Platform::NowMs() {
  // Counted from this object's construction on a steady clock, so changes to the system time don't
  // move due times.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void X11Platform::WakeAt(int64_t dueMs) {
  // There is one slot: a new time replaces the old one, even an earlier one.
  wake_ = dueMs;
  // NextDue has a value here, since wake_ was just set, and may be sooner than dueMs because of a
  // delayed task.
  if (widgets_.Made()) widgets_.WakeIn(std::max<int64_t>(0, *NextDue() - NowMs()));
}

void X11Platform::After(int ms, std::function<void()> task) {
  after_.emplace_back(NowMs() + ms, std::move(task));
  if (widgets_.Made()) widgets_.WakeIn(std::max<int64_t>(0, *NextDue() - NowMs()));
}

// With wake_ at 500 and tasks at 300 and 800 this gives 300; it is empty when nothing is pending.
std::optional<int64_t> X11Platform::NextDue() const {
  std::optional<int64_t> due = wake_;
  for (auto& [at, task] : after_) due = due ? std::min(*due, at) : at;
  return due;
}

void X11Platform::Quit(int exitCode) {
  // The first call decides the exit code.
  if (quit_) return;
  quit_ = true;
  exitCode_ = exitCode;
  wake_.reset();
  if (widgets_.Made()) widgets_.Exit(exitCode);
}

void X11Platform::ShowFatal(const std::string& message) {
  std::cerr << "lumenfield: " << message << std::endl;
  // A full-screen window above everything with the keyboard grabbed would hide the message
  // and swallow the keys that close it.
  for (X11FormPeer* peer : peers_) peer->Withdraw();
  // Xlib buffers requests, so they are pushed out before the message is shown.
  XFlush(connection_.display());
  widgets_.ShowMessage(message);
}

X11FormPeer* X11Platform::PeerOf(XWindowId window) const {
  for (X11FormPeer* p : peers_)
    if (p->Window() == window) return p;
  return nullptr;
}

// The list doesn't own the peers: each must be unregistered before it is destroyed.
void X11Platform::Register(X11FormPeer* peer) { peers_.push_back(peer); }
void X11Platform::Unregister(X11FormPeer* peer) { std::erase(peers_, peer); }

void X11Platform::FireDue() {
  int64_t now = NowMs();
  // Due tasks are moved out before any runs, because a task may call After and so change after_.
  // They run in the order they were added, not by due time.
  std::vector<std::function<void()>> due;
  for (auto it = after_.begin(); it != after_.end();) {
    if (it->first <= now) {
      due.push_back(std::move(it->second));
      it = after_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& task : due) task();
  if (wake_ && *wake_ <= now) {
    // Cleared before the timers fire, so that a WakeAt made by them is kept.
    wake_.reset();
    if (rt_) rt_->FireTimers(now);
  }
}

void X11Platform::Serve() {
  connection_.Dispatch();
  FireDue();
  // Tasks and timers may have made Xlib read events into its own queue, where a wait on the
  // descriptor would not notice them.
  connection_.Dispatch();
}

void X11Platform::Step(int timeoutMs) {
  Serve();
  connection_.Wait(timeoutMs);
  Serve();
}

int X11Platform::Run() {
  while (!quit_) {
    if (widgets_.Made()) {
      // Due times set before the toolkit was made never reached its timer, so it is started here.
      if (auto due = NextDue()) widgets_.WakeIn(std::max<int64_t>(0, *due - NowMs()));
      int code = widgets_.RunLoop(
          connection_.Fd(), [this] { connection_.Dispatch(); },
          [this] {
            Serve();
            if (auto due = NextDue()) widgets_.WakeIn(std::max<int64_t>(0, *due - NowMs()));
          });
      // Without a Quit, the toolkit's loop ended by itself and its own code counts.
      return quit_ ? exitCode_ : code;
    }
    Serve();
    // Serve may have led to Quit; waiting now could block with nothing left to come.
    if (quit_) break;
    std::optional<int64_t> due = NextDue();
    // Nothing due gives -1, a wait without limit. Work 20 ms overdue is clamped to 0 and the wait
    // is skipped; the upper bound keeps the value within an int.
    int timeout = due ? static_cast<int>(std::clamp<int64_t>(*due - NowMs(), 0, 0x7FFFFFFF)) : -1;
    if (timeout != 0) connection_.Wait(timeout);
  }
  return exitCode_;
}

}  // namespace tk::x11
