/*
 * Enters each control in its container's and its form's lists, finds the windowless control under
 * a point, and passes property changes on to the form.
 */
#include "toolkit/control.h"

#include <algorithm>

#include "toolkit/form.h"

namespace tk {

Control* Container::WindowlessAt(float x, float y) const {
  for (Control* c : children_)
    if (c->IsWindowless() && c->Visible() && c->Enabled() && c->Contains(x, y)) return c;
  return nullptr;
}

void Container::DispatchClick(float x, float y) {
  Control* c = WindowlessAt(x, y);
  // A hit without a click handler still hides whatever lies beneath it: the click goes to the
  // container, not to the next control down.
  if (c && c->HandlesClick())
    c->RaiseClick();
  else
    OwnClick();
}

Control::Control(Container& parent, std::string name) : parent_(parent), name_(std::move(name)) {
  parent_.children_.push_back(this);
  OwnerForm().all_.push_back(this);
}

Control::~Control() {
  std::erase(parent_.children_, this);
  std::erase(OwnerForm().all_, this);
}

void Control::Move(float left, float top, float width, float height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left, top_ = top, width_ = width, height_ = height;
  Notify(Prop::Geometry);
}

void Control::Notify(Prop p) { OwnerForm().OnControlChanged(*this, p); }

Runtime& Control::Rt() const { return OwnerForm().Rt(); }

}  // namespace tk
