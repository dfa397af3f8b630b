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
  switch (form.Border()) {
    case BorderStyle::None:
      // The slideshow: no frame, above other windows.
      return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    case BorderStyle::FixedDialog:
      return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    case BorderStyle::Sizable:
      break;
  }
  return Qt::Window;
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

bool TakesFocus(const Control& c) {
  return c.Kind() == ControlKind::TextBox || c.Kind() == ControlKind::CommandButton ||
         c.Kind() == ControlKind::PictureBox;
}
}  // namespace

QtFormPeer::QtFormPeer(Form& form, const Units& units)
    : form_(form), link_(std::make_shared<PeerLink>(PeerLink{&form, units})) {
  window_ = new FormWindow(link_, FlagsFor(form));
  for (Control* c : form.AllControls()) CreateControl(*c);
  bool anyFocusable = std::any_of(form.AllControls().begin(), form.AllControls().end(),
                                  [](const Control* c) { return TakesFocus(*c); });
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
  link_->form = nullptr;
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
  if (!parent || c.IsWindowless() || c.Kind() == ControlKind::Timer) return;
  QWidget* w = nullptr;
  switch (c.Kind()) {
    case ControlKind::TextBox: {
      auto& box = static_cast<TextBox&>(c);
      auto* edit = new QLineEdit(parent);
      Link link = link_;
      QObject::connect(edit, &QLineEdit::textEdited, edit, [link, &box](const QString& text) {
        if (link->form) link->form->InputTextEdited(box, text.toStdString());
      });
      w = edit;
      break;
    }
    case ControlKind::CommandButton: {
      auto& button = static_cast<CommandButton&>(c);
      auto* push = new ButtonWidget(parent);
      Link link = link_;
      QObject::connect(push, &QPushButton::clicked, push, [link, &button] {
        if (link->form) link->form->InputPress(button);
      });
      w = push;
      break;
    }
    case ControlKind::Frame:
      w = new FrameWidget(link_, static_cast<Frame&>(c), parent);
      break;
    case ControlKind::PictureBox:
      w = new PictureBoxWidget(link_, static_cast<const PictureBox&>(c), parent);
      break;
    default:
      return;
  }
  w->setFocusPolicy(!TakesFocus(c) ? Qt::NoFocus : c.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  widgets_[&c] = w;
  for (Prop p : {Prop::Caption, Prop::Text, Prop::Font, Prop::Alignment, Prop::BackColor,
                 Prop::ForeColor, Prop::Geometry, Prop::Enabled, Prop::Visible})
    ApplyControl(c, p);
  // The first control in control order lies on top.
  w->lower();
}

void QtFormPeer::SetTabOrder() {
  std::vector<Control*> order;
  for (Control* c : form_.AllControls())
    if (TakesFocus(*c) && c->tabStop && c->tabIndex >= 0 && WidgetOf(*c)) order.push_back(c);
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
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
    default:
      window_->update();
      break;
  }
}

void QtFormPeer::ApplyGeometry() {
  QRect r = link_->units.ToPixels(form_.Left(), form_.Top(), form_.Width(), form_.Height());
  r.setSize(r.size().expandedTo(QSize(1, 1)));
  window_->ApplyGeometry(r, form_.Border() == BorderStyle::FixedDialog);
}

void QtFormPeer::ApplyVisible() {
  if (!form_.IsVisible()) {
    window_->hide();
    return;
  }
  bool wasVisible = window_->isVisible();
  window_->show();
  if (wasVisible) return;
  if (Control* first = form_.FirstFocus(); first && WidgetOf(*first))
    WidgetOf(*first)->setFocus();
  else
    window_->setFocus();
  QWindow* handle = window_->windowHandle();
  bool topLevel = handle && !handle->parent();
  if (!topLevel || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // A window the user opens takes the keyboard (without a window manager nobody else gives
  // it). A frameless one is the full-screen slideshow: it also comes to the front and grabs
  // the keyboard, as a screen saver must. Embedded in a host, a window does neither.
  window_->activateWindow();
  if (form_.Border() == BorderStyle::None) {
    window_->raise();
    window_->TakeKeyboard();
  }
}

void QtFormPeer::ControlChanged(Control& c, Prop p) {
  if (c.IsWindowless()) {
    if (QWidget* container = ContainerWidget(c.Parent())) container->update();
    return;
  }
  ApplyControl(c, p);
}

void QtFormPeer::ApplyControl(Control& c, Prop p) {
  QWidget* w = WidgetOf(c);
  if (!w) return;
  switch (p) {
    case Prop::Geometry: {
      QRect r = link_->units.ToPixels(c);
      w->setGeometry(r);
      return;
    }
    case Prop::Visible:
      w->setVisible(c.Visible());
      return;
    case Prop::Enabled:
      w->setEnabled(c.Enabled());
      return;
    default:
      break;
  }
  switch (c.Kind()) {
    case ControlKind::TextBox: {
      auto& box = static_cast<TextBox&>(c);
      auto* edit = static_cast<QLineEdit*>(w);
      if (p == Prop::Text) {
        QString text = QString::fromStdString(box.Text());
        if (edit->text() != text) edit->setText(text);
      } else if (p == Prop::Font) {
        edit->setFont(ToQFont(box.GetFont()));
      } else if (p == Prop::Alignment) {
        edit->setAlignment(ToQtAlignment(box.GetAlignment()));
      }
      break;
    }
    case ControlKind::CommandButton: {
      auto& button = static_cast<CommandButton&>(c);
      auto* push = static_cast<QPushButton*>(w);
      if (p == Prop::Caption)
        push->setText(QString::fromStdString(button.Caption()));
      else if (p == Prop::Font)
        push->setFont(ToQFont(button.GetFont()));
      push->setDefault(button.isDefault);
      break;
    }
    case ControlKind::Frame:
      w->update();  // it paints its caption, font and colours as the model has them
      break;
    case ControlKind::PictureBox: {
      auto* box = static_cast<PictureBoxWidget*>(w);
      if (p == Prop::Border) box->ApplyBorder();
      box->update();
      break;
    }
    default:
      break;
  }
}

QtFormPeer* QtPeerOf(Form& form) { return dynamic_cast<QtFormPeer*>(form.Peer()); }

}  // namespace tk::qt
