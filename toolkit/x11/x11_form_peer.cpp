/*
 * Shows one Form as an X window and turns X events into FormEvents calls. Changes to the form
 * arrive through Changed and ControlChanged; mapping and repainting are deferred, so that many
 * changes cost one paint. Repaint compares a fresh drawing list with drawn_, the previous one, and
 * passes the differing area to Paint, which Expose events also reach. MoveResize remembers what it
 * asked for, and ConfigureNotify is matched against that before the form hears of it. Deferred and
 * delayed calls hold a weak reference to alive_, since the peer may be gone when they run.
 */
#include "toolkit/x11/x11_form_peer.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/runtime.h"
#include "toolkit/x11/key_codes.h"
#include "toolkit/x11/system_colors.h"
#include "toolkit/x11/x11_errors.h"
#include "toolkit/x11/x11_platform.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>
#undef None  // X's 0L, in the way of BorderStyle::None
// Keeps the event number while X's macro still exists; OnEvent's switch needs it after the #undef.
constexpr int kKeyPressEvent = KeyPress;
#undef KeyPress  // in the way of FormEvents::KeyPress

namespace tk::x11 {

namespace {

constexpr unsigned long kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 5;
constexpr size_t kRememberedRequests = 8;
constexpr int kGrabRetryMs = 50;
// With kGrabRetryMs this gives a late window manager about 3 seconds: 60 retries of 50 ms.
constexpr int kGrabTries = 60;
// StructureNotifyMask brings the ConfigureNotify, MapNotify and DestroyNotify events that OnEvent
// handles.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask;

Atom AtomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

// Owns an Xlib region, so the early returns and continues in Paint leak none.
struct RegionOwner {
  Region r;
  explicit RegionOwner(Region region = XCreateRegion()) : r(region) {}
  ~RegionOwner() { XDestroyRegion(r); }
  RegionOwner(const RegionOwner&) = delete;
  RegionOwner& operator=(const RegionOwner&) = delete;
};

// Adds a rectangle to the region. XRectangle has 16-bit fields, so values are clamped rather than
// left to wrap: an x of 40000 becomes 32767, where a plain cast would give -25536. Empty
// rectangles add nothing.
void AddRect(Region region, const PixelRect& rect) {
  if (rect.Empty()) return;
  auto clampShort = [](int64_t v) {
    return static_cast<short>(std::clamp<int64_t>(v, SHRT_MIN, SHRT_MAX));
  };
  auto clampSize = [](int64_t v) {
    return static_cast<unsigned short>(std::clamp<int64_t>(v, 0, USHRT_MAX));
  };
  XRectangle r{clampShort(rect.x), clampShort(rect.y), clampSize(rect.width),
               clampSize(rect.height)};
  XUnionRectWithRegion(&r, region, region);
}

// Decides what Repaint considers unchanged. A new DrawItem field that affects the pixels must be
// compared here, or a change to it alone will not be repainted.
bool Same(const DrawItem& a, const DrawItem& b) {
  return a.what == b.what && a.control == b.control && a.rect == b.rect && a.picture == b.picture &&
         a.stretch == b.stretch && a.text == b.text && a.font == b.font &&
         a.foreColor == b.foreColor && a.backColor == b.backColor &&
         a.transparent == b.transparent && a.alignment == b.alignment && a.enabled == b.enabled;
}

// The part of an item that it covers with opaque pixels: a picture's.
PixelRect OpaqueRect(const DrawItem& item) {
  if (item.what != DrawItem::What::Picture || !item.picture) return {};
  if (item.stretch) return item.rect;
  // An unscaled picture covers no more than its own size: a 60x80 picture in a 100x100 rectangle
  // leaves the rest to the back colour.
  return {item.rect.x, item.rect.y, std::min(item.rect.width, item.picture->Width()),
          std::min(item.rect.height, item.picture->Height())};
}

}  // namespace

X11FormPeer::X11FormPeer(X11Platform& platform, Form& form, FormEvents& events)
    : platform_(platform),
      form_(form),
      events_(events),
      display_(platform.connection().display()),
      current_(form.PixelGeometry()) {
  int screen = DefaultScreen(display_);
  Visual* visual = DefaultVisual(display_, screen);
  XSetWindowAttributes a{};
  // The back colour from the very start: the window never shows anything else first.
  a.background_pixel = PixelOf(form.BackColor());
  a.border_pixel = 0;
  a.event_mask = kEventMask;
  // On a resize the server keeps the old contents at the top left instead of discarding them, so
  // just the newly uncovered parts need painting.
  a.bit_gravity = NorthWestGravity;
  a.colormap = DefaultColormap(display_, screen);
  window_ =
      XCreateWindow(display_, RootWindow(display_, screen), current_.x, current_.y,
                    static_cast<unsigned>(std::max(current_.width, 1)),
                    static_cast<unsigned>(std::max(current_.height, 1)), 0,
                    DefaultDepth(display_, screen), InputOutput, visual,
                    CWBackPixel | CWBorderPixel | CWEventMask | CWBitGravity | CWColormap, &a);

  XClassHint classHint{const_cast<char*>("lumenfield"), const_cast<char*>("Lumenfield")};
  XSetClassHint(display_, window_, &classHint);
  // Xlib takes format 32 property data as an array of long, even where long has 64 bits; an int
  // here would be read past its end.
  long pid = getpid();
  XChangeProperty(display_, window_, AtomOf(display_, "_NET_WM_PID"), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0)
    XChangeProperty(display_, window_, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<unsigned char*>(host), static_cast<int>(std::strlen(host)));
  Atom deleteWindow = AtomOf(display_, "WM_DELETE_WINDOW");
  XSetWMProtocols(display_, window_, &deleteWindow, 1);
  XSizeHints hints{};
  hints.flags = PPosition | PSize | USPosition;
  hints.x = current_.x, hints.y = current_.y;
  hints.width = current_.width, hints.height = current_.height;
  XSetWMNormalHints(display_, window_, &hints);
  ApplyRoles();
  ApplyCaption();

  // Three ways to draw on the same window: target_ for pictures, xft_ for text and gc_ for fills.
  // Each has a clip of its own, which Paint sets and resets separately.
  target_ = XRenderCreatePicture(display_, window_, XRenderFindVisualFormat(display_, visual), 0,
                                 nullptr);
  xft_ = XftDrawCreate(display_, window_, visual, DefaultColormap(display_, screen));
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  exposed_ = XCreateRegion();

  // Registered after the drawing objects and exposed_ are made, because OnEvent uses them as soon
  // as events arrive.
  platform_.connection().Listen(window_, [this](XEvent& e) { OnEvent(e); });
  platform_.cursor().Add(window_);
  platform_.Register(this);
  if (form_.IsVisible()) ApplyVisible();
}

X11FormPeer::~X11FormPeer() {
  *alive_ = false;
  // Events stop first, so that none is delivered to a peer that is half taken down.
  platform_.connection().Unlisten(window_);
  platform_.cursor().Remove(window_);
  platform_.Unregister(this);
  XDestroyRegion(exposed_);
  // The window may be gone with its host already, and its pictures with it.
  XErrorTrap trap(display_);
  XftDrawDestroy(xft_);
  // Once the server has destroyed the window, its picture has gone too; only the client-side
  // objects and the GC are left to free.
  if (!destroyed_) {
    XRenderFreePicture(display_, target_);
    XUngrabKeyboard(display_, CurrentTime);
    XDestroyWindow(display_, window_);
  }
  XFreeGC(display_, static_cast<GC>(gc_));
}

unsigned long X11FormPeer::PixelOf(Color c) const {
  // Resolves system colours first, then swaps red and blue: 0x6A240A, stored as BBGGRR, becomes
  // the pixel 0x0A246A.
  uint32_t bgr = FixedColor(c);
  // TrueColor x8r8g8b8.
  return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

void X11FormPeer::Changed(Prop p) {
  switch (p) {
    case Prop::Caption:
      ApplyCaption();
      break;
    case Prop::Geometry:
      ApplyGeometry();
      break;
    case Prop::Visible:
      ApplyVisible();
      break;
    case Prop::BackColor:
      XSetWindowBackground(display_, window_, PixelOf(form_.BackColor()));
      drawn_.clear();  // everything again
      ScheduleRepaint();
      break;
    case Prop::Role:
    case Prop::Border:
      ApplyRoles();
      break;
    default:
      break;
  }
}

namespace {
// The pictures of images, shown or hidden: all will be drawn some time.
class ImagePictures : public ControlVisitor {
 public:
  std::vector<PictureRef> found;
  void Visit(Image& image) override {
    if (image.Picture()) found.push_back(image.Picture());
  }
};
}  // namespace

void X11FormPeer::ControlChanged(Control& c, Prop p) {
  // Controls with windows of their own are not part of this window's drawing list.
  if (!c.IsWindowless()) return;
  ScheduleRepaint();
  // Other properties change the drawing but cannot bring in a picture that has yet to be decoded.
  if (p != Prop::Picture && p != Prop::Visible) return;
  ImagePictures pictures;
  c.Accept(pictures);
  if (pictures.found.empty()) return;
  // One about to be shown is decoded at once on a thread, while the window comes up; the
  // others after the first paint (UploadAll), or soon once it is done.
  if (c.Visible())
    platform_.pictures().UploadFirst(pictures.found.front());
  else if (p == Prop::Picture && uploadedAll_)
    platform_.pictures().UploadSoon(pictures.found);
}

void X11FormPeer::UploadAll() {
  // From here on Repaint stops uploading pictures ahead of painting, and ControlChanged queues the
  // new pictures of hidden controls itself.
  uploadedAll_ = true;
  ImagePictures pictures;
  for (Control* c : form_.AllControls()) c->Accept(pictures);
  platform_.pictures().UploadSoon(pictures.found);
}

void X11FormPeer::ApplyCaption() {
  const std::string& caption = form_.Caption();
  XChangeProperty(display_, window_, AtomOf(display_, "_NET_WM_NAME"),
                  AtomOf(display_, "UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()),
                  static_cast<int>(caption.size()));
  XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()),
                  static_cast<int>(caption.size()));
}

void X11FormPeer::ApplyRoles() {
  // No frame for a borderless window (Motif hints: decorations only, none).
  Atom motif = AtomOf(display_, "_MOTIF_WM_HINTS");
  if (form_.Border() == BorderStyle::None) {
    long hints[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display_, window_, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
  } else {
    XDeleteProperty(display_, window_, motif);
  }
  std::vector<Atom> state;
  if (form_.TopMost()) state.push_back(AtomOf(display_, "_NET_WM_STATE_ABOVE"));
  if (!form_.ShowInTaskbar()) {
    state.push_back(AtomOf(display_, "_NET_WM_STATE_SKIP_TASKBAR"));
    state.push_back(AtomOf(display_, "_NET_WM_STATE_SKIP_PAGER"));
  }
  XChangeProperty(display_, window_, AtomOf(display_, "_NET_WM_STATE"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(state.data()),
                  static_cast<int>(state.size()));
}

// The one place that asks the server for a new geometry. Sizes are raised to at least 1, since X
// rejects a zero width or height. current_ takes the new value at once, before the server has
// answered, and the request is remembered so that OnEvent can recognise the answer.
void X11FormPeer::MoveResize(const PixelRect& rect) {
  PixelRect r{rect.x, rect.y, std::max(rect.width, 1), std::max(rect.height, 1)};
  if (r == current_) return;
  current_ = r;
  requested_.push_back(r);
  // Bounds the list in case answers do not come; the oldest request is forgotten first.
  if (requested_.size() > kRememberedRequests) requested_.pop_front();
  XMoveResizeWindow(display_, window_, r.x, r.y, static_cast<unsigned>(r.width),
                    static_cast<unsigned>(r.height));
}

void X11FormPeer::ApplyGeometry() { MoveResize(form_.PixelGeometry()); }

void X11FormPeer::ApplyVisible() {
  if (!form_.IsVisible()) {
    // Makes a MapNow that is already deferred do nothing when it runs.
    mapPending_ = false;
    if (mapped_) XUnmapWindow(display_, window_);
    mapped_ = false;
    return;
  }
  if (mapped_ || mapPending_) return;
  // Mapped once the current event is done: by then the first tick has placed the window over
  // the screen, and it shows up there, black, and then with its picture.
  mapPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  form_.Rt().Defer([this, alive] {
    if (auto a = alive.lock(); a && *a) MapNow();
  });
}

void X11FormPeer::MapNow() {
  if (!mapPending_) return;
  mapPending_ = false;
  // Checked again because the form may have been hidden, or the window mapped by another route,
  // since the call was deferred.
  if (!form_.IsVisible() || mapped_) return;
  mapped_ = true;
  if (!embedded_ && form_.ExclusiveInput()) XRaiseWindow(display_, window_);
  XMapWindow(display_, window_);
  // The server maps it while we get its first pictures ready.
  XFlush(display_);
}

// Applies a position, a size or both, keeping the current value of whatever is not asked for. The
// form is told at once, without waiting for the server's ConfigureNotify.
void X11FormPeer::PlaceFromOutside(const PixelRect& rect, bool move, bool size) {
  PixelRect r = current_;
  if (move) r.x = rect.x, r.y = rect.y;
  if (size) r.width = rect.width, r.height = rect.height;
  MoveResize(r);
  events_.Placed(current_);
}

// Maps at once instead of deferring as ApplyVisible does; clearing mapPending_ cancels a deferred
// mapping. The form is told even if the window was already mapped.
void X11FormPeer::ShowFromOutside(bool) {
  bool was = mapped_;
  mapped_ = true;
  mapPending_ = false;
  if (!was) XMapWindow(display_, window_);
  events_.Placed(current_, true);
}

void X11FormPeer::HideFromOutside() {
  mapped_ = false;
  mapPending_ = false;
  XUnmapWindow(display_, window_);
}

void X11FormPeer::Withdraw() {
  XUngrabKeyboard(display_, CurrentTime);
  XUnmapWindow(display_, window_);
  mapped_ = false;
  mapPending_ = false;
}

// Grabs the keyboard for this window, trying again after a delay while the grab fails. Each retry
// passes on one try fewer and, like the first call, gives up if the window has been hidden or
// embedded meanwhile.
void X11FormPeer::TakeKeyboard(int triesLeft) {
  if (embedded_ || !mapped_) return;
  if (XGrabKeyboard(display_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
      GrabSuccess)
    return;
  // A window manager may map the window late, and a grab on an unmapped window fails.
  if (triesLeft <= 0) return;
  std::weak_ptr<bool> alive = alive_;
  platform_.After(kGrabRetryMs, [this, alive, triesLeft] {
    if (auto a = alive.lock(); a && *a) TakeKeyboard(triesLeft - 1);
  });
}

void X11FormPeer::ScheduleRepaint() {
  // Further changes before the deferred Repaint join it, as it reads the form's state when it
  // runs.
  if (repaintPending_) return;
  repaintPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  // Once the event is done: a tick's many property changes make one paint.
  form_.Rt().Defer([this, alive] {
    if (auto a = alive.lock(); a && *a) Repaint();
  });
}

void X11FormPeer::Repaint() {
  repaintPending_ = false;
  // The server maps the window while the pictures of its first paint are made; its Expose
  // paints it then, once.
  bool wasMapped = mapped_;
  if (mapPending_) MapNow();
  std::vector<DrawItem> items = WindowlessDrawing(form_);
  RegionOwner dirty;
  // Items are compared by position in the list, which means something only if the lengths agree.
  // After an insertion or removal, every old and new item counts as changed.
  bool sameList = items.size() == drawn_.size();
  for (size_t i = 0; i < std::max(items.size(), drawn_.size()); ++i) {
    bool changed = !sameList || !Same(items[i], drawn_[i]);
    if (!changed) continue;
    if (i < items.size()) AddRect(dirty.r, items[i].rect);
    // The old rectangle counts as well: an item that moved from x 0 to x 50 must have its former
    // place repainted.
    if (i < drawn_.size()) AddRect(dirty.r, drawn_[i].rect);
  }
  // With no items before or now the loop marks nothing, yet the back colour may have to be
  // painted.
  if (drawn_.empty() && items.empty()) AddRect(dirty.r, {0, 0, current_.width, current_.height});
  drawn_ = std::move(items);
  if (!uploadedAll_) {
    // What the first paint needs comes first; the rest of the pictures right after it.
    for (const DrawItem& item : drawn_)
      if (item.picture) platform_.pictures().Upload(item.picture);
  }
  if (wasMapped && !XEmptyRegion(dirty.r)) Paint(dirty.r);
}

// Paints the given region, cut to the window: first the back colour, then the items in list order,
// so that later ones lie over earlier ones. Each drawing call is clipped to the region, so pixels
// outside it stay as they are.
void X11FormPeer::Paint(Region region) {
  RegionOwner window;
  AddRect(window.r, {0, 0, current_.width, current_.height});
  RegionOwner area;
  XIntersectRegion(region, window.r, area.r);
  if (XEmptyRegion(area.r)) return;
  auto* gc = static_cast<GC>(gc_);

  // The back colour only where no picture will cover it, so that nothing flashes.
  RegionOwner background;
  // Copies the area into the empty region; what the pictures cover is then taken away from it.
  XUnionRegion(area.r, background.r, background.r);
  for (const DrawItem& item : drawn_) {
    RegionOwner opaque;
    AddRect(opaque.r, OpaqueRect(item));
    XSubtractRegion(background.r, opaque.r, background.r);
  }
  if (!XEmptyRegion(background.r)) {
    XRectangle box;
    XClipBox(background.r, &box);
    // The fill below covers the whole bounding box; this clip confines it to the parts no picture
    // will cover.
    XSetRegion(display_, gc, background.r);
    XSetForeground(display_, gc, PixelOf(form_.BackColor()));
    XFillRectangle(display_, window_, gc, box.x, box.y, box.width, box.height);
  }

  for (const DrawItem& item : drawn_) {
    RegionOwner itemRegion, clip;
    AddRect(itemRegion.r, item.rect);
    XIntersectRegion(area.r, itemRegion.r, clip.r);
    if (XEmptyRegion(clip.r)) continue;
    if (item.what == DrawItem::What::Picture) {
      XRenderSetPictureClipRegion(display_, target_, clip.r);
      platform_.pictures().Draw(item.picture, target_, item.rect.x, item.rect.y, item.rect.width,
                                item.rect.height, item.stretch);
      continue;
    }
    if (!item.transparent) {
      XSetRegion(display_, gc, clip.r);
      XSetForeground(display_, gc, PixelOf(item.backColor));
      XFillRectangle(display_, window_, gc, item.rect.x, item.rect.y,
                     static_cast<unsigned>(item.rect.width),
                     static_cast<unsigned>(item.rect.height));
    }
    TextSize size = platform_.fonts().Measure(item.font, item.text);
    int x = item.rect.x;
    // Text 40 pixels wide in a 100 pixel rectangle starts 30 pixels in. Text 140 wide starts at
    // -20, and the clip cuts off both ends evenly.
    if (item.alignment == Alignment::Center) x += (item.rect.width - size.width) / 2;
    if (item.alignment == Alignment::Right) x += item.rect.width - size.width;
    XftDrawSetClip(xft_, clip.r);
    platform_.fonts().Draw(xft_, item.font,
                           item.enabled ? FixedColor(item.foreColor) : DisabledTextColor(), x,
                           item.rect.y, item.text);
  }
  XftDrawSetClip(xft_, nullptr);
  // Clips stay set on the GC and the XRender picture between calls, so they are removed here;
  // otherwise the next drawing would be confined to the last item's area.
  XSetClipMask(display_, gc, 0);
  XRenderPictureAttributes none{};
  none.clip_mask = 0L;
  XRenderChangePicture(display_, target_, CPClipMask, &none);
  if (!uploadedAll_) {
    XFlush(display_);  // the first frame goes out before anything else is done
    UploadAll();
  }
}

// Translates one X event into calls on events_. Handlers may destroy this peer, so they are called
// last in their case, or lives() is checked before the peer is used again.
void X11FormPeer::OnEvent(XEvent& e) {
  std::weak_ptr<bool> alive = alive_;
  auto lives = [&] { return !alive.expired() && *alive.lock(); };
  switch (e.type) {
    case Expose: {
      AddRect(exposed_, {e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height});
      // One exposure can arrive as several rectangles; count says how many follow, and painting
      // waits for the last.
      if (e.xexpose.count > 0) return;
      if (repaintPending_) {
        // The drawing list is about to change: paint what it will be.
        drawn_ = WindowlessDrawing(form_);
      }
      Paint(exposed_);
      XDestroyRegion(exposed_);
      exposed_ = XCreateRegion();
      return;
    }
    case ConfigureNotify: {
      PixelRect r{e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height};
      auto mine = std::find(requested_.begin(), requested_.end(), r);
      if (mine != requested_.end()) {
        // Answers come in request order, so a match also settles the requests before it. With A, B
        // and C outstanding, a report of B removes A and B and is then ignored because C is still
        // due; the report of C empties the list and reaches the form.
        requested_.erase(requested_.begin(), mine + 1);
        if (!requested_.empty()) return;  // a later request of ours is on its way
      } else if (!requested_.empty() && !e.xconfigure.send_event) {
        // Between our requests only a window manager moves us; take its word.
        requested_.clear();
      }
      current_ = r;
      events_.Placed(r);
      return;
    }
    case MapNotify:
      if (!embedded_ && form_.ExclusiveInput()) {
        // The server refuses focus to a window that is not viewable, and it may have been unmapped
        // since this event was sent; the trap absorbs that error.
        XErrorTrap trap(display_);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        TakeKeyboard(kGrabTries);
      }
      return;
    case DestroyNotify:
      if (e.xdestroywindow.window != window_) return;
      // Set before the callback, so that a destructor run from it leaves the dead window alone.
      destroyed_ = true;
      events_.Destroyed();
      return;
    case ClientMessage:
      if (static_cast<Atom>(e.xclient.data.l[0]) == AtomOf(display_, "WM_DELETE_WINDOW"))
        events_.CloseRequested();
      return;
    case ButtonPress: {
      int16_t button = ButtonOf(e.xbutton.button);
      if (!button) return;  // wheels
      int x = e.xbutton.x, y = e.xbutton.y;
      // A double click is a second press of the same button within 400 ms and 5 pixels on each
      // axis.
      bool isDouble = !afterDouble_ && e.xbutton.button == lastButton_ &&
                      e.xbutton.time - lastPressTime_ <= kDoubleClickMs &&
                      std::abs(x - lastPressX_) <= kDoubleClickDistance &&
                      std::abs(y - lastPressY_) <= kDoubleClickDistance;
      pressed_ = true;
      afterDouble_ = isDouble;
      lastButton_ = e.xbutton.button;
      // Zero keeps a third quick press from pairing with the second: presses at 1000, 1200 and
      // 1400 ms give MouseDown, DblClick, MouseDown.
      lastPressTime_ = isDouble ? 0 : e.xbutton.time;
      lastPressX_ = x, lastPressY_ = y;
      if (isDouble)
        events_.DblClick(x, y);
      else
        events_.MouseDown(button, ShiftStateOf(e.xbutton.state), x, y);
      return;
    }
    case ButtonRelease: {
      int16_t button = ButtonOf(e.xbutton.button);
      if (!button) return;
      int x = e.xbutton.x, y = e.xbutton.y;
      // While a button is held X keeps sending pointer events here, even from outside the window;
      // a release out there is no click.
      bool inside = x >= 0 && y >= 0 && x < current_.width && y < current_.height;
      // The release that ends a double click gives no Click of its own.
      bool click = pressed_ && !afterDouble_ && inside;
      // The state in a release event still includes the button being released, so it is masked
      // out. With left and right held (3), releasing left leaves 2 and pressed_ stays set;
      // releasing right then leaves 0 and clears it.
      if ((ButtonsHeld(e.xbutton.state) & ~button) == 0) pressed_ = false;
      afterDouble_ = false;
      if (click) events_.Click(x, y);
      return;
    }
    case MotionNotify:
      events_.MouseMove(ButtonsHeld(e.xmotion.state), ShiftStateOf(e.xmotion.state), e.xmotion.x,
                        e.xmotion.y);
      return;
    case kKeyPressEvent: {
      char text[8] = {};
      KeySym keysym = 0;
      // Gives both the keysym, for KeyDown, and the Latin-1 text, for KeyPress; a key that yields
      // no character causes only KeyDown.
      int length = XLookupString(&e.xkey, text, sizeof text, &keysym, nullptr);
      auto ascii = KeyAsciiOf(text, length);
      events_.KeyDown(VirtualKeyOf(keysym), ShiftStateOf(e.xkey.state, keysym));
      // The key-down handler may have unloaded the window and this peer with it.
      if (ascii && lives()) events_.KeyPress(*ascii);
      return;
    }
    default:
      return;
  }
}

}  // namespace tk::x11
