/*
 * Implements the property setters, windowless drawing and timer arming of the standard controls.
 * Most setters go through Update, which stores the value and notifies the form only when it
 * differs. Labels and images add steps, because a new text or picture can also change their size,
 * and AppendDrawing turns their state into a DrawItem. A timer's interval and enabled flag bypass
 * Update; Rearm brings the runtime's timer queue in line with them.
 */
#include "toolkit/controls.h"

#include "toolkit/form.h"
#include "toolkit/runtime.h"

namespace tk {

void Label::SetCaption(std::string caption) {
  if (Update(caption_, std::move(caption), Prop::Caption)) FitToText();
}
void Label::SetForeColor(Color c) { Update(foreColor_, c, Prop::ForeColor); }
void Label::SetBackColor(Color c) { Update(backColor_, c, Prop::BackColor); }
void Label::SetTransparent(bool t) { Update(transparent_, t, Prop::Transparent); }
void Label::SetFont(Font f) {
  if (Update(font_, std::move(f), Prop::Font)) FitToText();
}
void Label::SetAlignment(Alignment a) { Update(alignment_, a, Prop::Alignment); }
void Label::SetAutoSize(bool a) {
  // The flag itself is not notified; only a size that differs reaches the peer, through Move.
  // Switching it off keeps the last fitted size.
  autoSize_ = a;
  FitToText();
}
void Label::FitToText() {
  if (!autoSize_) return;
  SizeF s = Rt().platform().MeasureText(font_, caption_);
  Move(Left(), Top(), s.width, s.height);
}
void Label::AppendDrawing(std::vector<DrawItem>& out) const {
  DrawItem item;
  item.what = DrawItem::What::Text;
  item.control = this;
  item.rect = OwnerForm().ToPixels(Left(), Top(), Width(), Height());
  if (item.rect.Empty()) return;
  item.text = caption_;
  item.font = font_;
  item.foreColor = foreColor_;
  item.backColor = backColor_;
  item.transparent = transparent_;
  item.alignment = alignment_;
  item.enabled = Enabled();
  out.push_back(std::move(item));
}

void Image::SetPicture(PictureRef p) {
  if (p == picture_) return;
  picture_ = std::move(p);
  // The size is set before the picture is announced, so a peer re-reading at Prop::Picture finds
  // both new. A 100-pixel-wide picture at 15 twips per pixel makes the image 1500 twips wide.
  if (!stretch_ && picture_) {
    Platform& platform = Rt().platform();
    Move(Left(), Top(), picture_->Width() * platform.TwipsPerPixelX(),
         picture_->Height() * platform.TwipsPerPixelY());
  }
  Notify(Prop::Picture);
}
void Image::SetStretch(bool s) { Update(stretch_, s, Prop::Stretch); }
void Image::AppendDrawing(std::vector<DrawItem>& out) const {
  if (!picture_) return;
  DrawItem item;
  item.what = DrawItem::What::Picture;
  item.control = this;
  item.rect = OwnerForm().ToPixels(Left(), Top(), Width(), Height());
  if (item.rect.Empty()) return;
  item.picture = picture_;
  item.stretch = stretch_;
  out.push_back(std::move(item));
}

void PictureBox::SetPicture(PictureRef p) { Update(picture_, std::move(p), Prop::Picture); }
void PictureBox::SetBorder(bool b) { Update(border_, b, Prop::Border); }

void TextBox::SetText(std::string text) { Update(text_, std::move(text), Prop::Text); }
void TextBox::SetFont(Font f) { Update(font_, std::move(f), Prop::Font); }
void TextBox::SetAlignment(Alignment a) { Update(alignment_, a, Prop::Alignment); }

void Frame::SetCaption(std::string caption) { Update(caption_, std::move(caption), Prop::Caption); }
void Frame::SetFont(Font f) { Update(font_, std::move(f), Prop::Font); }
void Frame::SetBackColor(Color c) { Update(backColor_, c, Prop::BackColor); }
void Frame::SetForeColor(Color c) { Update(foreColor_, c, Prop::ForeColor); }

void CommandButton::SetCaption(std::string caption) {
  Update(caption_, std::move(caption), Prop::Caption);
}
void CommandButton::SetFont(Font f) { Update(font_, std::move(f), Prop::Font); }

Timer::Timer(Container& parent, std::string name) : Control(parent, std::move(name)) {
  SetVisible(false);
}

// Rt() reaches the runtime through the parent container and its form, so both must outlive the
// timer.
Timer::~Timer() { Rt().Timers().Disarm(*this); }

void Timer::SetInterval(int32_t ms) {
  // No comparison with the old value: setting the same interval again still rearms the timer.
  interval_ = ms;
  Rearm();
}

void Timer::SetTimerEnabled(bool e) {
  timerEnabled_ = e;
  Rearm();
}

void Timer::Rearm() {
  TimerQueue& q = Rt().Timers();
  if (timerEnabled_ && interval_ > 0 && OwnerForm().IsLoaded())
    q.Arm(*this, interval_);
  else
    q.Disarm(*this);
}

}  // namespace tk
