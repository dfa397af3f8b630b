#include "toolkit/form.h"

#include <algorithm>
#include <climits>

#include "toolkit/controls.h"
#include "toolkit/runtime.h"

namespace tk {

Form::Form(Runtime& rt, std::string name) : rt_(rt), name_(std::move(name)) {}

Form::~Form() {
  if (loaded_) {
    peer_.reset();
    rt_.FormUnloaded(*this);
  }
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  resized_ = false;
  peer_ = rt_.platform().CreateFormPeer(*this);
  rt_.FormLoaded(*this);
  for (Control* c : all_)
    if (c->Kind() == ControlKind::Timer) static_cast<Timer*>(c)->Rearm();
  Form_Load();
}

void Form::Show() {
  Load();
  if (!loaded_) return;  // Form_Load unloaded it
  if (!visible_) {
    visible_ = true;
    Notify(Prop::Visible);
  }
  if (!resized_) RaiseResize();
}

void Form::Unload() {
  if (!loaded_) return;
  int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0 || !loaded_) return;
  for (Control* c : all_)
    if (c->Kind() == ControlKind::Timer) static_cast<Timer*>(c)->Disarm();
  loaded_ = false;
  visible_ = false;
  peer_.reset();
  rt_.FormUnloaded(*this);
}

void Form::Move(float left, float top, float width, float height) {
  Load();
  bool sized = width != width_ || height != height_;
  bool moved = left != left_ || top != top_;
  left_ = left, top_ = top, width_ = width, height_ = height;
  if (sized || moved) Notify(Prop::Geometry);
  if (sized && loaded_) RaiseResize();
}

void Form::SetCaption(std::string caption) {
  Load();
  caption_ = std::move(caption);
  Notify(Prop::Caption);
}

int32_t Form::hWnd() {
  Load();
  return peer_ ? peer_->Handle() : 0;
}

void Form::SetBackColor(Color c) {
  backColor_ = c;
  Notify(Prop::BackColor);
}

Control* Form::FindControl(std::string_view name) const {
  for (Control* c : all_)
    if (c->Name() == name) return c;
  return nullptr;
}

Control* Form::FirstFocus() const {
  Control* best = nullptr;
  for (Control* c : all_) {
    bool focusable = c->tabStop && c->tabIndex >= 0 && c->Visible() && c->Enabled() &&
                     (c->Kind() == ControlKind::TextBox ||
                      c->Kind() == ControlKind::CommandButton ||
                      c->Kind() == ControlKind::PictureBox);
    if (focusable && (!best || c->tabIndex < best->tabIndex)) best = c;
  }
  return best;
}

void Form::RaiseResize() {
  resized_ = true;
  Form_Resize();
}

void Form::Notify(Prop p) {
  if (peer_) peer_->Changed(p);
}

void Form::OnControlChanged(Control& c, Prop p) {
  if (peer_) peer_->ControlChanged(c, p);
}

// Input: each entry point is guarded, and ignored once the window is gone.
void Form::InputClick(float x, float y) {
  rt_.Guard([&] {
    if (loaded_) DispatchClick(x, y);
  });
}
void Form::InputDblClick(float x, float y) {
  rt_.Guard([&] {
    if (!loaded_) return;
    Control* c = WindowlessAt(x, y);
    if (c && c->HandlesClick())
      c->RaiseClick();  // a label without a double-click handler takes it as a click
    else
      Form_DblClick();
  });
}
void Form::InputMouseDown(int16_t button, int16_t shift, float x, float y) {
  rt_.Guard([&] {
    if (loaded_) Form_MouseDown(button, shift, x, y);
  });
}
void Form::InputMouseMove(int16_t button, int16_t shift, float x, float y) {
  rt_.Guard([&] {
    if (loaded_) Form_MouseMove(button, shift, x, y);
  });
}
void Form::InputKeyDown(int16_t keyCode, int16_t shift) {
  rt_.Guard([&] {
    if (loaded_) Form_KeyDown(keyCode, shift);
  });
}
void Form::InputKeyPress(int16_t keyAscii) {
  rt_.Guard([&] {
    if (loaded_) Form_KeyPress(keyAscii);
  });
}
void Form::PlatformResized(float width, float height) {
  rt_.Guard([&] {
    if (!loaded_ || (width == width_ && height == height_)) return;
    width_ = width, height_ = height;
    RaiseResize();
  });
}
void Form::PlatformMoved(float left, float top) { left_ = left, top_ = top; }
void Form::PlatformShown() {
  rt_.Guard([&] {
    if (!loaded_) return;
    visible_ = true;
    if (!resized_) RaiseResize();
  });
}
void Form::PlatformDestroyed() {
  rt_.Guard([&] { Unload(); });
}
void Form::InputClose() {
  rt_.Guard([&] { Unload(); });
}
void Form::InputClickIn(Container& container, float x, float y) {
  rt_.Guard([&] {
    if (loaded_) container.DispatchClick(x, y);
  });
}
void Form::InputPress(CommandButton& button) {
  rt_.Guard([&] {
    if (loaded_ && button.Enabled()) button.Press();
  });
}
void Form::InputTextEdited(TextBox& box, std::string text) { box.TextEdited(std::move(text)); }

}  // namespace tk
