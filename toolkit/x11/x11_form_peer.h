#pragma once
// The thin X11 side of a window that holds only windowless controls (the slideshow): one X
// window with its back colour from the start, painted with XRender and Xft from the core's
// drawing list, only where it is exposed or changed.

#include <deque>
#include <memory>
#include <vector>

#include "toolkit/drawing.h"
#include "toolkit/form.h"
#include "toolkit/x11/connection.h"

union _XEvent;
struct _XRegion;
struct _XftDraw;

namespace tk::x11 {

class X11Platform;

class X11FormPeer : public FormPeer {
 public:
  X11FormPeer(X11Platform& platform, Form& form, FormEvents& events);
  ~X11FormPeer() override;

  int32_t Handle() override { return static_cast<int32_t>(window_); }
  void Changed(Prop p) override;
  void ControlChanged(Control& c, Prop p) override;

  XWindowId Window() const { return window_; }
  // The window's place as we last asked for it or the server told us.
  const PixelRect& Placement() const { return current_; }
  FormEvents& Events() { return events_; }
  // Placed by the OS layer (SetWindowPos): at once, then reported like any outside change.
  // The events it raises may destroy this peer: the caller must not touch it afterwards.
  void PlaceFromOutside(const PixelRect& rect, bool move, bool size);
  void ShowFromOutside(bool activate);
  void HideFromOutside();
  // Embedded in a host (or back on the root): no window manager, no keyboard grab.
  void SetEmbedded(bool embedded) { embedded_ = embedded; }
  // Unmapped and the keyboard let go, for a message that must be seen.
  void Withdraw();

 private:
  void OnEvent(_XEvent& e);
  void ApplyCaption();
  void ApplyGeometry();
  void MoveResize(const PixelRect& rect);
  void ApplyVisible();
  void ApplyRoles();
  void MapNow();
  void TakeKeyboard(int triesLeft);
  void ScheduleRepaint();
  void Repaint();
  void Paint(_XRegion* region);
  void UploadAll();
  unsigned long PixelOf(Color c) const;

  X11Platform& platform_;
  Form& form_;
  FormEvents& events_;
  _XDisplay* display_;
  XWindowId window_ = 0;
  unsigned long target_ = 0;  // the window's XRender picture
  _XftDraw* xft_ = nullptr;
  void* gc_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<DrawItem> drawn_;  // what the window shows now
  _XRegion* exposed_ = nullptr;  // collected from Expose events until the last of a series
  bool repaintPending_ = false;
  bool uploadedAll_ = false;  // the pictures of every image asked for, after the first paint
  bool mapPending_ = false;
  bool mapped_ = false;  // as we asked
  bool embedded_ = false;
  bool destroyed_ = false;  // gone with its host
  PixelRect current_;       // the place as we last asked for it or the server told us
  // Places we asked for whose ConfigureNotify has not come yet: a report older than the
  // latest request is history, not news.
  std::deque<PixelRect> requested_;
  // Pointer state for clicks and double clicks.
  bool pressed_ = false;
  bool afterDouble_ = false;
  unsigned int lastButton_ = 0;
  unsigned long lastPressTime_ = 0;
  int lastPressX_ = 0, lastPressY_ = 0;
};

}  // namespace tk::x11
