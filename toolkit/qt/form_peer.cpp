/*
 * Builds the Qt widgets for a form and keeps them in step with its model. The constructor makes
 * the window, then a child widget for each windowed control, and pushes the current state through
 * the same Apply methods that later serve Changed and ControlChanged. Two visitors do the work
 * that depends on a control's class: one makes the widget, the other sets a property on it. User
 * input goes the other way, from the widgets to FormEvents through a link shared with them. The
 * destructor clears that link, because the widgets outlive the peer until Qt deletes them.
 */
#include "toolkit/qt/form_peer.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/qt/appearance.h"
#include "toolkit/qt/control_widgets.h"
#include "toolkit/qt/form_window.h"

namespace tk::qt {

namespace {
Qt::WindowFlags FlagsFor(const Form& form) {
  Qt::WindowFlags flags = Qt::Window;
  switch (form.Border()) {
    case BorderStyle::None:
      flags |= Qt::FramelessWindowHint;
      break;
    case BorderStyle::FixedDialog:
      // CustomizeWindowHint turns off Qt's default decorations, so only the hints named here
      // remain and the dialog asks for no minimize or maximize button.
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
      break;
    case BorderStyle::Sizable:
      break;
  }
  if (form.TopMost()) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

Qt::Alignment ToQtAlignment(Alignment a) {
  switch (a) {
    case Alignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}
}  // namespace

// Makes the widget of a windowed control; windowless controls and timers get none.
class QtFormPeer::WidgetMaker : public ControlVisitor {
 public:
  WidgetMaker(const Link& link, QWidget* parent) : link_(link), parent_(parent) {}
  QWidget* made = nullptr;

  void Visit(TextBox& box) override {
    auto* edit = new QLineEdit(parent_);
    // The handler holds its own copy of the shared link: the maker is gone after CreateControl,
    // and the link must still be there to test when the peer is gone.
    Link link = link_;
    // textEdited fires for the user's typing but not for setText, so text pushed from the model
    // does not come back as an edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [link, &box](const QString& text) {
      if (link->events) link->events->TextEdited(box, text.toStdString());
    });
    made = edit;
  }
  void Visit(CommandButton& button) override {
    auto* push = new ButtonWidget(parent_);
    Link link = link_;
    QObject::connect(push, &QPushButton::clicked, push, [link, &button] {
      if (link->events) link->events->Press(button);
    });
    made = push;
  }
  void Visit(Frame& frame) override { made = new FrameWidget(link_, frame, parent_); }
  void Visit(PictureBox& box) override { made = new PictureBoxWidget(link_, box, parent_); }

 private:
  const Link& link_;
  QWidget* parent_;
};

// Applies one property of a windowed control to its widget.
class QtFormPeer::PropertyApplier : public ControlVisitor {
 public:
  PropertyApplier(QWidget* widget, Prop p) : widget_(widget), p_(p) {}

  void Visit(TextBox& box) override {
    // The casts in this class rely on WidgetMaker having made this widget type for the control;
    // change the two together.
    auto* edit = static_cast<QLineEdit*>(widget_);
    if (p_ == Prop::Text) {
      QString text = QString::fromStdString(box.Text());
      // Setting the same text again would still move the cursor to the end and drop the selection,
      // which matters when the model passes back what the user has just typed.
      if (edit->text() != text) edit->setText(text);
    } else if (p_ == Prop::Font) {
      edit->setFont(ToQFont(box.GetFont()));
    } else if (p_ == Prop::Alignment) {
      edit->setAlignment(ToQtAlignment(box.GetAlignment()));
    }
  }
  void Visit(CommandButton& button) override {
    auto* push = static_cast<QPushButton*>(widget_);
    if (p_ == Prop::Caption)
      push->setText(QString::fromStdString(button.Caption()));
    else if (p_ == Prop::Font)
      push->setFont(ToQFont(button.GetFont()));
    else if (p_ == Prop::Default)
      push->setDefault(button.IsDefault());
  }
  // It paints its caption, font, colours and windowless children as the model has them.
  void Visit(Frame&) override { widget_->update(); }
  void Visit(PictureBox&) override {
    auto* box = static_cast<PictureBoxWidget*>(widget_);
    if (p_ == Prop::Border) box->ApplyBorder();
    box->update();
  }

 private:
  QWidget* widget_;
  Prop p_;
};

QtFormPeer::QtFormPeer(Form& form, FormEvents& events, const Units& units)
    : form_(form), link_(std::make_shared<PeerLink>(PeerLink{&form, &events, units})) {
  window_ = new FormWindow(link_, FlagsFor(form));
  // A frame must come before the controls inside it in this list: a control whose container has no
  // widget yet is skipped.
  for (Control* c : form.AllControls()) CreateControl(*c);
  bool anyFocusable = std::any_of(form.AllControls().begin(), form.AllControls().end(),
                                  [](const Control* c) { return c->TakesFocus(); });
  // The window takes the focus itself only when no control can, since its key handlers run only
  // while no child has the focus.
  window_->setFocusPolicy(anyFocusable ? Qt::NoFocus : Qt::StrongFocus);
  SetTabOrder();
  Changed(Prop::Caption);
  Changed(Prop::BackColor);
  ApplyGeometry();
  // The native window exists from the load on: its id is the window's handle.
  handle_ = static_cast<int32_t>(window_->winId());
  ApplyVisible();
}

QtFormPeer::~QtFormPeer() {
  // Cleared before anything else, because hiding the window can still deliver events to widgets
  // that look at the link.
  link_->form = nullptr;
  link_->events = nullptr;
  window_->GiveUpKeyboard();
  window_->hide();
  window_->deleteLater();
}

QWidget* QtFormPeer::Window() const { return window_; }

QWidget* QtFormPeer::WidgetOf(const Control& c) const {
  auto it = widgets_.find(&c);
  return it == widgets_.end() ? nullptr : it->second;
}

QWidget* QtFormPeer::ContainerWidget(const Container& container) const {
  if (&container == static_cast<const Container*>(&form_)) return window_;
  if (auto* frame = dynamic_cast<const Frame*>(&container)) return WidgetOf(*frame);
  return nullptr;
}

void QtFormPeer::CreateControl(Control& c) {
  QWidget* parent = ContainerWidget(c.Parent());
  if (!parent) return;
  WidgetMaker maker(link_, parent);
  c.Accept(maker);
  QWidget* w = maker.made;
  if (!w) return;
  w->setFocusPolicy(!c.TakesFocus() ? Qt::NoFocus : c.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
  // Entered before the properties are applied, since ApplyControl finds the widget through this
  // map.
  widgets_[&c] = w;
  for (Prop p :
       {Prop::Caption, Prop::Text, Prop::Font, Prop::Alignment, Prop::BackColor, Prop::ForeColor,
        Prop::Default, Prop::Border, Prop::Geometry, Prop::Enabled, Prop::Visible})
    ApplyControl(c, p);
  // The first control in control order lies on top.
  w->lower();
}

void QtFormPeer::SetTabOrder() {
  std::vector<Control*> order;
  for (Control* c : form_.AllControls())
    if (c->TakesFocus() && c->TabStop() && c->TabIndex() >= 0 && WidgetOf(*c)) order.push_back(c);
  // Equal tab indexes keep their control order: A(2), B(0), C(2) becomes B, A, C, linked below as
  // B to A, then A to C.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->TabIndex() < b->TabIndex();
  });
  for (size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(WidgetOf(*order[i - 1]), WidgetOf(*order[i]));
}

void QtFormPeer::Changed(Prop p) {
  switch (p) {
    case Prop::Caption:
      window_->setWindowTitle(QString::fromStdString(form_.Caption()));
      break;
    case Prop::BackColor:
      window_->SetBackground(ToQColor(form_.BackColor()));
      break;
    case Prop::Geometry:
      ApplyGeometry();
      break;
    case Prop::Visible:
      ApplyVisible();
      break;
    case Prop::Border:
    case Prop::Role:
      // The border decides both the window flags and whether the size is fixed, so the geometry is
      // applied again after the flags.
      ApplyFlags();
      ApplyGeometry();
      break;
    default:
      // The window's own font and fore colour show nowhere; its controls have their own.
      break;
  }
}

void QtFormPeer::ApplyFlags() {
  Qt::WindowFlags flags = FlagsFor(form_);
  if (window_->windowFlags() == flags) return;
  // Read before the flags change, so that a window that was hidden stays hidden.
  bool visible = window_->isVisible();
  window_->setWindowFlags(flags);  // this hides the window
  if (visible) window_->show();
}

void QtFormPeer::ApplyGeometry() {
  QRect r = ToQRect(form_.PixelGeometry());
  // Keeps the window at least one pixel each way: a model size of 0 by 30 becomes 1 by 30.
  r.setSize(r.size().expandedTo(QSize(1, 1)));
  window_->ApplyGeometry(r, form_.Border() == BorderStyle::FixedDialog);
}

void QtFormPeer::PlaceFromOutside(const QRect& rect) {
  window_->ApplyGeometry(rect, form_.Border() == BorderStyle::FixedDialog);
}

void QtFormPeer::ApplyVisible() {
  if (!form_.IsVisible()) {
    window_->hide();
    return;
  }
  // Focus and activation belong to the step from hidden to shown; applying Visible again to a
  // shown window must not move the user's focus.
  bool wasVisible = window_->isVisible();
  window_->show();
  if (wasVisible) return;
  if (Control* first = form_.FirstFocus(); first && WidgetOf(*first))
    WidgetOf(*first)->setFocus();
  else
    window_->setFocus();
  QWindow* handle = window_->windowHandle();
  // A native window with a parent is embedded in another one and does not ask for activation or
  // the keyboard.
  bool topLevel = handle && !handle->parent();
  if (!topLevel || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // A window the user opens takes the keyboard (without a window manager nobody else gives
  // it); one with exclusive input also comes to the front and grabs the keyboard.
  window_->activateWindow();
  if (form_.ExclusiveInput()) {
    window_->raise();
    window_->TakeKeyboard();
  }
}

void QtFormPeer::ControlChanged(Control& c, Prop p) {
  if (c.IsWindowless()) {
    // A windowless control has no widget to update, so its container repaints and draws it from
    // the model, which also clears its old place after a move.
    if (QWidget* container = ContainerWidget(c.Parent())) container->update();
    return;
  }
  ApplyControl(c, p);
  // ApplyControl has just renewed this control's focus policy; the chain is then rebuilt as a
  // whole, since one new index can shift its neighbours.
  if (p == Prop::TabOrder) SetTabOrder();
}

void QtFormPeer::ApplyControl(Control& c, Prop p) {
  QWidget* w = WidgetOf(c);
  if (!w) return;
  switch (p) {
    case Prop::Geometry:
      // The model keeps its own units, and the form converts them to pixels.
      w->setGeometry(ToQRect(form_.ToPixels(c.Left(), c.Top(), c.Width(), c.Height())));
      return;
    case Prop::Visible:
      w->setVisible(c.Visible());
      return;
    case Prop::Enabled:
      w->setEnabled(c.Enabled());
      return;
    case Prop::TabOrder:
      // The same rule as in CreateControl: a control that takes focus but is no tab stop can still
      // be reached by a click. Keep both in step.
      w->setFocusPolicy(!c.TakesFocus() ? Qt::NoFocus
                        : c.TabStop()   ? Qt::StrongFocus
                                        : Qt::ClickFocus);
      return;
    default:
      break;
  }
  // What is left depends on the control's class; a property that its Visit does not name changes
  // nothing, or just repaints a frame or picture box.
  PropertyApplier apply(w, p);
  c.Accept(apply);
}

// The cast gives null both for a form without a peer and for a peer of another type.
QtFormPeer* QtPeerOf(Form& form) { return dynamic_cast<QtFormPeer*>(form.Peer()); }

}  // namespace tk::qt
