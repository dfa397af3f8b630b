#pragma once
// The Qt side of a loaded window: a top-level widget with a child widget per windowed
// control. It replays the window's state when made and follows every change after that.

#include <QWidget>
#include <unordered_map>

#include "toolkit/form.h"
#include "toolkit/qt/peer_link.h"

namespace tk::qt {

class FormWindow;

class QtFormPeer : public FormPeer {
 public:
  QtFormPeer(Form& form, FormEvents& events, const Units& units);
  // Hides the window at once; Qt deletes it once the current event is done, so that an
  // unload from inside one of the window's own handlers leaves no dangling widget.
  ~QtFormPeer() override;

  int32_t Handle() override { return handle_; }
  void Changed(Prop p) override;
  void ControlChanged(Control& c, Prop p) override;

  // The window's top-level widget and the widget of a windowed control (null for others).
  QWidget* Window() const;
  QWidget* WidgetOf(const Control& c) const;
  FormEvents& Events() const { return *link_->events; }
  // Places the window as the OS layer was asked to, outside the model (the model hears of
  // it through the events, like any outside change).
  void PlaceFromOutside(const QRect& rect);

 private:
  class WidgetMaker;
  class PropertyApplier;
  void CreateControl(Control& c);
  void ApplyControl(Control& c, Prop p);
  void ApplyGeometry();
  void ApplyVisible();
  void ApplyFlags();
  void SetTabOrder();
  QWidget* ContainerWidget(const Container& container) const;

  Form& form_;
  Link link_;
  FormWindow* window_;
  std::unordered_map<const Control*, QWidget*> widgets_;
  int32_t handle_ = 0;
};

// The peer of a loaded window on this backend, or null.
QtFormPeer* QtPeerOf(Form& form);

}  // namespace tk::qt
