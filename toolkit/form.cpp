/*
 * Keeps a window's model in step with its platform window, in both directions. Program calls
 * change the model first and then notify the peer, while backend reports enter through FormEvents,
 * where Guarded drops them once the form is not loaded. Handlers can run inside a platform call
 * and may unload the form, so Show, Unload and Move test loaded_ again before they go on. Pushed
 * rectangles are remembered, so that OnPlaced can tell the platform's answer to them from a real
 * move or resize.
 */
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/runtime.h"

namespace tk {

namespace {
// Enough for the platform's late reports of our own pushes (a window manager may answer
// several in a row).
constexpr size_t kRememberedPushes = 8;
}  // namespace

Form::Form(Runtime& rt, std::string name) : Container(*this), rt_(rt), name_(std::move(name)) {}

Form::~Form() {
  // Form_Unload does not run here. Clearing loaded_ first makes Guarded drop whatever the platform
  // reports while the peer goes.
  if (loaded_) {
    loaded_ = false;
    peer_.reset();
    rt_.FormUnloaded(*this);
  }
}

void Form::Load() {
  if (loaded_) return;
  // Set before the peer exists, so that reports made during its creation get through, and a Move
  // or SetCaption in Form_Load does not load again.
  loaded_ = true;
  resized_ = false;
  pushed_.clear();
  RememberPushed();  // the peer starts at the model's geometry
  peer_ = rt_.platform().CreateFormPeer(*this, events_);
  AfterPlatformCall();
  rt_.FormLoaded(*this);
  for (Control* c : all_) c->WindowLoadedChanged();
  Form_Load();
}

void Form::Show() {
  Load();
  if (!loaded_) return;  // Form_Load unloaded it
  if (!visible_) {
    visible_ = true;
    Notify(Prop::Visible);
  }
  // Showing may already have raised the first Resize through OnPlaced, or unloaded the form; both
  // are checked.
  if (loaded_ && !resized_) RaiseResize();
}

void Form::Unload() {
  if (!loaded_) return;
  int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0 || !loaded_) return;
  // Cleared before the loop because Rearm asks IsLoaded(): with it still true, running timers
  // would stay armed.
  loaded_ = false;
  visible_ = false;
  for (Control* c : all_) c->WindowLoadedChanged();
  peer_.reset();
  AfterPlatformCall();
  rt_.FormUnloaded(*this);
}

void Form::Move(float left, float top, float width, float height) {
  Load();
  // Compared after Load(), since Form_Load may have changed the geometry.
  bool sized = width != width_ || height != height_;
  bool moved = left != left_ || top != top_;
  left_ = left, top_ = top, width_ = width, height_ = height;
  if (sized || moved) Notify(Prop::Geometry);
  if (sized && loaded_) RaiseResize();
}

void Form::SetCaption(std::string caption) {
  Load();
  Update(caption_, std::move(caption), Prop::Caption);
}

int32_t Form::hWnd() {
  Load();
  return peer_ ? peer_->Handle() : 0;
}

PixelRect Form::ToPixels(float left, float top, float width, float height) const {
  Platform& p = rt_.platform();
  return tk::ToPixels(left, top, width, height, p.TwipsPerPixelX(), p.TwipsPerPixelY());
}

Control* Form::FindControl(std::string_view name) const {
  for (Control* c : all_)
    if (c->Name() == name) return c;
  return nullptr;
}

Control* Form::FirstFocus() const {
  Control* best = nullptr;
  // The strict comparison keeps the earlier control when two share a tab index.
  for (Control* c : all_)
    if (c->CanFocus() && (!best || c->TabIndex() < best->TabIndex())) best = c;
  return best;
}

CommandButton* Form::DefaultButton() const {
  for (Control* c : all_)
    if (auto* b = dynamic_cast<CommandButton*>(c);
        b && b->IsDefault() && b->Visible() && b->Enabled())
      return b;
  return nullptr;
}

void Form::RaiseResize() {
  // Set before the handler runs, so that a Show() from inside Form_Resize does not raise the first
  // Resize a second time.
  resized_ = true;
  Form_Resize();
}

void Form::Notify(Prop p) {
  if (!peer_) return;
  // Remembered before the call, because the platform may report the new place while Changed is
  // still running.
  if (p == Prop::Geometry) RememberPushed();
  peer_->Changed(p);
  AfterPlatformCall();
}

void Form::OnControlChanged(Control& c, Prop p) {
  if (!peer_) return;
  peer_->ControlChanged(c, p);
  AfterPlatformCall();
}

void Form::AfterPlatformCall() { rt_.RethrowPending(); }

void Form::RememberPushed() {
  pushed_.push_back(PixelGeometry());
  if (pushed_.size() > kRememberedPushes) pushed_.pop_front();
}

bool Form::IsEcho(const PixelRect& rect) {
  // After pushes A, B and C, a report of B drops A and B and leaves C; a later report of A then
  // counts as news.
  auto it = std::find(pushed_.begin(), pushed_.end(), rect);
  if (it == pushed_.end()) return false;
  // Reports come in the order of the pushes: the older ones will not come any more.
  pushed_.erase(pushed_.begin(), it + 1);
  return true;
}

// Sizes are compared in pixels, so that a model size that is no whole number of pixels is not
// taken for a change when the platform reports it back rounded.
void Form::OnPlaced(const PixelRect& rect, bool becameVisible) {
  bool sized = false;
  // With 15 twips per pixel, a width of 1000 twips is 67 pixels: a report of 67 leaves the 1000
  // alone, while an unexpected 68 stores 1020 and raises Resize.
  if (!IsEcho(rect)) {
    PixelRect now = PixelGeometry();
    if (rect.x != now.x || rect.y != now.y)
      left_ = PixelsToTwipsX(rect.x), top_ = PixelsToTwipsY(rect.y);
    if (rect.width != now.width || rect.height != now.height) {
      width_ = PixelsToTwipsX(rect.width), height_ = PixelsToTwipsY(rect.height);
      sized = true;
    }
  }
  if (becameVisible) visible_ = true;
  if (sized || (becameVisible && !resized_)) RaiseResize();
}

float Form::PixelsToTwipsX(double px) const {
  return static_cast<float>(px * static_cast<double>(rt_.platform().TwipsPerPixelX()));
}
float Form::PixelsToTwipsY(double px) const {
  return static_cast<float>(px * static_cast<double>(rt_.platform().TwipsPerPixelY()));
}

// --- what the backend reports; each entry is guarded and ignored once the window is gone ---

void FormEvents::Guarded(const std::function<void()>& f) {
  form_.rt_.Guard([&] {
    if (form_.loaded_) f();
  });
}

void FormEvents::Click(double x, double y) {
  Guarded([&] { form_.DispatchClick(form_.PixelsToTwipsX(x), form_.PixelsToTwipsY(y)); });
}

void FormEvents::DblClick(double x, double y) {
  Guarded([&] {
    Control* c = form_.WindowlessAt(form_.PixelsToTwipsX(x), form_.PixelsToTwipsY(y));
    // A control with only a click handler had its click from the pair's first half already.
    if (c && c->HandlesClick()) return;
    form_.Form_DblClick();
  });
}

void FormEvents::MouseDown(int16_t button, int16_t shift, double x, double y) {
  Guarded([&] {
    form_.Form_MouseDown(button, shift, form_.PixelsToTwipsX(x), form_.PixelsToTwipsY(y));
  });
}

void FormEvents::MouseMove(int16_t buttons, int16_t shift, double x, double y) {
  Guarded([&] {
    form_.Form_MouseMove(buttons, shift, form_.PixelsToTwipsX(x), form_.PixelsToTwipsY(y));
  });
}

void FormEvents::KeyDown(int16_t keyCode, int16_t shift) {
  Guarded([&] { form_.Form_KeyDown(keyCode, shift); });
}

void FormEvents::KeyPress(int16_t keyAscii) {
  Guarded([&] { form_.Form_KeyPress(keyAscii); });
}

void FormEvents::ClickIn(Container& container, double x, double y) {
  // A frame has no OwnClick of its own, so a click that meets no handler there does nothing and
  // does not reach the form.
  Guarded([&] { container.DispatchClick(form_.PixelsToTwipsX(x), form_.PixelsToTwipsY(y)); });
}

void FormEvents::Press(CommandButton& button) {
  Guarded([&] {
    if (button.Enabled()) button.Press();
  });
}

void FormEvents::TextEdited(TextBox& box, std::string text) {
  Guarded([&] { box.TextEdited(std::move(text)); });
}

void FormEvents::Placed(const PixelRect& rect, bool becameVisible) {
  Guarded([&] { form_.OnPlaced(rect, becameVisible); });
}

void FormEvents::CloseRequested() {
  // A nonzero cancel from Form_Unload keeps the window open.
  Guarded([&] { form_.Unload(); });
}

void FormEvents::Destroyed() {
  Guarded([&] { form_.Unload(); });
}

}  // namespace tk
