#pragma once
// The standard controls. Each holds its own properties; a setter stores the value and tells
// the window's peer, which re-reads it. Reading a property never asks the platform.
// Labels and images are windowless (their container draws them); the others are windowed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/drawing.h"
#include "toolkit/picture.h"

namespace tk {

class Label : public Control {
 public:
  Label(Container& parent, std::string name) : Control(parent, std::move(name)) {}
  void Accept(ControlVisitor& v) override { v.Visit(*this); }
  bool IsWindowless() const override { return true; }
  void AppendDrawing(std::vector<DrawItem>& out) const override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c);
  // Transparent labels let their container's background show behind the text.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  const Font& GetFont() const { return font_; }
  void SetFont(Font f);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment a);
  // With AutoSize the label's width and height follow its text on one line.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);

  std::function<void()> onClick;
  bool HandlesClick() const override { return static_cast<bool>(onClick); }
  void RaiseClick() override {
    if (onClick) onClick();
  }

 private:
  void FitToText();
  std::string caption_;
  Color foreColor_ = SystemColor(18);  // button text
  Color backColor_ = SystemColor(15);  // button face
  bool transparent_ = false;
  Font font_;
  Alignment alignment_ = Alignment::Left;
  bool autoSize_ = false;
};

class Image : public Control {
 public:
  Image(Container& parent, std::string name) : Control(parent, std::move(name)) {}
  void Accept(ControlVisitor& v) override { v.Visit(*this); }
  bool IsWindowless() const override { return true; }
  void AppendDrawing(std::vector<DrawItem>& out) const override;

  const PictureRef& Picture() const { return picture_; }
  void SetPicture(PictureRef p);
  // Stretched images draw their picture scaled to their own rectangle; others size to it.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s);

 private:
  PictureRef picture_;
  bool stretch_ = false;
};

// A windowed box that draws its picture unscaled from its top-left corner, cut at its edges.
class PictureBox : public Control {
 public:
  PictureBox(Container& parent, std::string name) : Control(parent, std::move(name)) {
    SetTabStop(true);
  }
  void Accept(ControlVisitor& v) override { v.Visit(*this); }
  bool TakesFocus() const override { return true; }
  const PictureRef& Picture() const { return picture_; }
  void SetPicture(PictureRef p);
  bool Border() const { return border_; }
  void SetBorder(bool b);

 private:
  PictureRef picture_;
  bool border_ = true;
};

class TextBox : public Control {
 public:
  TextBox(Container& parent, std::string name) : Control(parent, std::move(name)) {
    SetTabStop(true);
  }
  void Accept(ControlVisitor& v) override { v.Visit(*this); }
  bool TakesFocus() const override { return true; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // The user edited the text in the platform's control: store it without echoing it back.
  void TextEdited(std::string text) { text_ = std::move(text); }
  const Font& GetFont() const { return font_; }
  void SetFont(Font f);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment a);

 private:
  std::string text_;
  Font font_;
  Alignment alignment_ = Alignment::Left;
};

class Frame : public Control, public Container {
 public:
  Frame(Container& parent, std::string name)
      : Control(parent, std::move(name)), Container(parent.OwnerForm()) {}
  using Control::OwnerForm;
  void Accept(ControlVisitor& v) override { v.Visit(*this); }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const Font& GetFont() const { return font_; }
  void SetFont(Font f);
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c);
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c);

 private:
  std::string caption_;
  Font font_;
  Color backColor_ = SystemColor(15);
  Color foreColor_ = SystemColor(18);
};

class CommandButton : public Control {
 public:
  CommandButton(Container& parent, std::string name) : Control(parent, std::move(name)) {
    SetTabStop(true);
  }
  void Accept(ControlVisitor& v) override { v.Visit(*this); }
  bool TakesFocus() const override { return true; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const Font& GetFont() const { return font_; }
  void SetFont(Font f);
  // The default button is pressed by Enter anywhere in its window.
  bool IsDefault() const { return default_; }
  void SetDefault(bool d) { Update(default_, d, Prop::Default); }

  std::function<void()> onClick;
  // The user pressed the button (from the backend).
  void Press() {
    if (onClick) onClick();
  }

 private:
  std::string caption_;
  Font font_;
  bool default_ = false;
};

// Fires every Interval milliseconds while enabled, its window loaded and the interval
// positive. Setting the interval restarts the count; it is stored and read back as set.
class Timer : public Control {
 public:
  Timer(Container& parent, std::string name);
  ~Timer() override;
  void Accept(ControlVisitor& v) override { v.Visit(*this); }

  int32_t Interval() const { return interval_; }
  void SetInterval(int32_t ms);
  bool TimerEnabled() const { return timerEnabled_; }
  void SetTimerEnabled(bool e);

  std::function<void()> onTimer;

  void WindowLoadedChanged() override { Rearm(); }
  // (Re)starts or stops the count as the interval, the enabled flag and the window say.
  void Rearm();
  void Fire() {
    if (onTimer) onTimer();
  }

 private:
  int32_t interval_ = 0;
  bool timerEnabled_ = true;
};

}  // namespace tk
