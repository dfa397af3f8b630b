#pragma once
// Controls, their containers and the properties a backend follows.
//
// A control holds its own properties; reading one never asks the platform. Each setter
// compares, stores and tells the window's peer which property changed (Prop); the peer
// re-reads it. What differs between kinds (windowless or not, whether it takes the focus,
// what it draws) comes from the control itself, so a backend needs no switch on its kind:
// it makes windowed controls through a ControlVisitor and renders windowless ones from the
// list that WindowlessDrawing (toolkit/drawing.h) computes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tk {

class Form;
class Runtime;
struct DrawItem;

// 0x00BBGGRR for a fixed colour, 0x80000000 + n for the user's system colour n.
using Color = uint32_t;
constexpr Color kBlack = 0x00000000;
constexpr Color kWhite = 0x00FFFFFF;
constexpr Color SystemColor(int n) { return 0x80000000u + static_cast<uint32_t>(n); }
constexpr bool IsSystemColor(Color c) { return (c & 0x80000000u) != 0; }

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;  // points
  int weight = 400;    // 400 regular, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  int charset = 0;
  bool operator==(const Font&) const = default;
};

enum class Alignment { Left, Right, Center };

// What changed on a window or control; the backend's peer re-reads that property.
enum class Prop {
  Caption,
  Text,
  Geometry,
  Visible,
  Enabled,
  Picture,
  ForeColor,
  BackColor,
  Transparent,
  Font,
  Alignment,
  Stretch,
  Border,
  TabOrder,  // tab index or tab stop
  Default,   // the default button
  Role,      // a window's top-most, exclusive-input or task-bar flag
};

// Stores a new value; false when it equals the old one, so that nothing needs telling.
template <class T, class U>
bool Assign(T& field, U&& value) {
  if (field == value) return false;
  field = std::forward<U>(value);
  return true;
}

class Control;
class Label;
class Image;
class PictureBox;
class TextBox;
class Frame;
class CommandButton;
class Timer;

// What a backend does per kind of control, without a switch on the kind.
class ControlVisitor {
 public:
  virtual ~ControlVisitor() = default;
  virtual void Visit(Label&) {}
  virtual void Visit(Image&) {}
  virtual void Visit(PictureBox&) {}
  virtual void Visit(TextBox&) {}
  virtual void Visit(Frame&) {}
  virtual void Visit(CommandButton&) {}
  virtual void Visit(Timer&) {}
};

// A window or a frame: holds controls in control order (the first is on top).
class Container {
 public:
  explicit Container(Form& owner) : owner_(owner) {}
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  virtual ~Container() = default;

  Form& OwnerForm() const { return owner_; }
  const std::vector<Control*>& Children() const { return children_; }
  // The topmost visible, enabled windowless control at a point of this container (twips).
  Control* WindowlessAt(float x, float y) const;

 protected:
  friend class FormEvents;
  // A click at a point of this container: to the windowless control under it when that has
  // a click handler, otherwise to the container's own.
  void DispatchClick(float x, float y);
  virtual void OwnClick() {}

 private:
  friend class Control;
  Form& owner_;
  std::vector<Control*> children_;
};

class Control {
 public:
  Control(Container& parent, std::string name);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  // Leaves its container's and its window's lists.
  virtual ~Control();

  const std::string& Name() const { return name_; }
  Container& Parent() const { return parent_; }
  Form& OwnerForm() const { return parent_.OwnerForm(); }

  // Per-kind behaviour.
  virtual void Accept(ControlVisitor& visitor) = 0;
  // Drawn by its container, with no platform window of its own.
  virtual bool IsWindowless() const { return false; }
  // Can hold the keyboard focus (when visible, enabled and a tab stop).
  virtual bool TakesFocus() const { return false; }
  // What a windowless control shows, added to its container's drawing (back to front).
  virtual void AppendDrawing(std::vector<DrawItem>& /*out*/) const {}
  // Whether a windowless control has its own handler for a click.
  virtual bool HandlesClick() const { return false; }
  virtual void RaiseClick() {}
  // Its window was loaded or unloaded (timers start and stop with it).
  virtual void WindowLoadedChanged() {}

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetLeft(float v) { Move(v, top_, width_, height_); }
  void SetTop(float v) { Move(left_, v, width_, height_); }
  void SetWidth(float v) { Move(left_, top_, v, height_); }
  void SetHeight(float v) { Move(left_, top_, width_, v); }
  void Move(float left, float top, float width, float height);
  bool Contains(float x, float y) const {
    return x >= left_ && y >= top_ && x < left_ + width_ && y < top_ + height_;
  }

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v, Prop::Visible); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { Update(enabled_, v, Prop::Enabled); }

  // Tab order; -1 for controls that have none (timers, images).
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int i) { Update(tabIndex_, i, Prop::TabOrder); }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool s) { Update(tabStop_, s, Prop::TabOrder); }
  // Takes the focus first in its window: it can, and it comes first in the tab order.
  bool CanFocus() const {
    return TakesFocus() && tabStop_ && tabIndex_ >= 0 && visible_ && enabled_;
  }

 protected:
  // The one compare-store-notify step of every setter.
  template <class T, class U>
  bool Update(T& field, U&& value, Prop p) {
    if (!Assign(field, std::forward<U>(value))) return false;
    Notify(p);
    return true;
  }
  void Notify(Prop p);
  Runtime& Rt() const;

 private:
  Container& parent_;
  std::string name_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  int tabIndex_ = -1;
  bool tabStop_ = false;
};

}  // namespace tk
