#pragma once
// Controls, their containers and the properties a backend follows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk {

class Form;
class Runtime;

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
  Font,
  Alignment,
  Stretch,
  Border,
};

enum class ControlKind { Label, Image, PictureBox, TextBox, Frame, CommandButton, Timer };

class Control;

// A window or a frame: holds controls in control order (the first is on top).
class Container {
 public:
  virtual ~Container() = default;
  virtual Form& OwnerForm() = 0;
  const std::vector<Control*>& Children() const { return children_; }
  // The topmost visible, enabled windowless control at a point of this container.
  Control* WindowlessAt(float x, float y) const;

  // Input from the backend, in this container's twips. Goes to the windowless control
  // under the point when it has a handler for the event, otherwise to the container.
  void DispatchClick(float x, float y);

 protected:
  virtual void OwnClick() {}

 private:
  friend class Control;
  std::vector<Control*> children_;
};

class Control {
 public:
  Control(Container& parent, std::string name, ControlKind kind);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  Container& Parent() const { return parent_; }
  Form& OwnerForm() const { return parent_.OwnerForm(); }
  bool IsWindowless() const { return kind_ == ControlKind::Label || kind_ == ControlKind::Image; }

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
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  // Tab order; -1 for controls that have none (timers, images).
  int tabIndex = -1;
  bool tabStop = false;

  // Whether a windowless control has its own handler for a click.
  virtual bool HandlesClick() const { return false; }
  virtual void RaiseClick() {}

 protected:
  void Notify(Prop p);
  Runtime& Rt() const;

 private:
  Container& parent_;
  std::string name_;
  ControlKind kind_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace tk
