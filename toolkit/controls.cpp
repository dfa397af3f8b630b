#include "toolkit/controls.h"

#include "toolkit/form.h"
#include "toolkit/runtime.h"

namespace tk {

void Label::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Prop::Caption);
  FitToText();
}
void Label::SetForeColor(Color c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  Notify(Prop::ForeColor);
}
void Label::SetBackColor(Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  Notify(Prop::BackColor);
}
void Label::SetTransparent(bool t) {
  if (t == transparent_) return;
  transparent_ = t;
  Notify(Prop::BackColor);
}
void Label::SetFont(Font f) {
  if (f == font_) return;
  font_ = std::move(f);
  Notify(Prop::Font);
  FitToText();
}
void Label::SetAlignment(Alignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Notify(Prop::Alignment);
}
void Label::SetAutoSize(bool a) {
  autoSize_ = a;
  FitToText();
}
void Label::FitToText() {
  if (!autoSize_) return;
  SizeF s = Rt().platform().MeasureText(font_, caption_);
  Move(Left(), Top(), s.width, s.height);
}

void Image::SetPicture(PictureRef p) {
  if (p == picture_) return;
  picture_ = std::move(p);
  if (!stretch_ && picture_) {
    Runtime& rt = Rt();
    Move(Left(), Top(), picture_->Width() * rt.platform().TwipsPerPixelX(),
         picture_->Height() * rt.platform().TwipsPerPixelY());
  }
  Notify(Prop::Picture);
}
void Image::SetStretch(bool s) {
  if (s == stretch_) return;
  stretch_ = s;
  Notify(Prop::Stretch);
}

void PictureBox::SetPicture(PictureRef p) {
  if (p == picture_) return;
  picture_ = std::move(p);
  Notify(Prop::Picture);
}
void PictureBox::SetBorder(bool b) {
  if (b == border_) return;
  border_ = b;
  Notify(Prop::Border);
}

void TextBox::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Notify(Prop::Text);
}
void TextBox::SetFont(Font f) {
  if (f == font_) return;
  font_ = std::move(f);
  Notify(Prop::Font);
}
void TextBox::SetAlignment(Alignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Notify(Prop::Alignment);
}

void Frame::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Prop::Caption);
}
void Frame::SetFont(Font f) {
  if (f == font_) return;
  font_ = std::move(f);
  Notify(Prop::Font);
}
void Frame::SetBackColor(Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  Notify(Prop::BackColor);
}
void Frame::SetForeColor(Color c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  Notify(Prop::ForeColor);
}

void CommandButton::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Prop::Caption);
}
void CommandButton::SetFont(Font f) {
  if (f == font_) return;
  font_ = std::move(f);
  Notify(Prop::Font);
}

Timer::Timer(Container& parent, std::string name)
    : Control(parent, std::move(name), ControlKind::Timer) {
  SetVisible(false);
}

Timer::~Timer() { Rt().Timers().Disarm(*this); }

void Timer::SetInterval(int32_t ms) {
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

void Timer::Disarm() { Rt().Timers().Disarm(*this); }

}  // namespace tk
