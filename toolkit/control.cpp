#include "toolkit/control.h"

#include "toolkit/form.h"

namespace tk {

Control* Container::WindowlessAt(float x, float y) const {
  for (Control* c : children_)
    if (c->IsWindowless() && c->Visible() && c->Enabled() && c->Contains(x, y)) return c;
  return nullptr;
}

void Container::DispatchClick(float x, float y) {
  Control* c = WindowlessAt(x, y);
  if (c && c->HandlesClick())
    c->RaiseClick();
  else
    OwnClick();
}

Control::Control(Container& parent, std::string name, ControlKind kind)
    : parent_(parent), name_(std::move(name)), kind_(kind) {
  parent_.children_.push_back(this);
  parent_.OwnerForm().all_.push_back(this);
}

void Control::Move(float left, float top, float width, float height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left, top_ = top, width_ = width, height_ = height;
  Notify(Prop::Geometry);
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Notify(Prop::Visible);
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Notify(Prop::Enabled);
}

void Control::Notify(Prop p) { OwnerForm().OnControlChanged(*this, p); }

Runtime& Control::Rt() const { return OwnerForm().Rt(); }

}  // namespace tk
