#pragma once
// A window: its own state, its controls, its events, and the rules on when they come.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tk {

class Runtime;
class CommandButton;
class TextBox;

// The platform side of a loaded window. Destroying it destroys the platform window.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual int32_t Handle() = 0;
  // A property of the window itself changed (Caption, Geometry, Visible, BackColor ...).
  virtual void Changed(Prop p) = 0;
  // A property of one of its controls changed.
  virtual void ControlChanged(Control& c, Prop p) = 0;
};

enum class BorderStyle { None, FixedDialog, Sizable };

// Mouse buttons and shift states as events report them.
constexpr int16_t kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
constexpr int16_t kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

class Form : public Container {
 public:
  Form(Runtime& rt, std::string name);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Form& OwnerForm() override { return *this; }
  Runtime& Rt() const { return rt_; }
  const std::string& Name() const { return name_; }

  // --- operations the program uses ---
  // Creates the platform window (hidden) and runs Form_Load; nothing when loaded.
  void Load();
  // Loads, makes the window visible (not modal, no owner); the first show raises Resize.
  void Show();
  // Runs Form_Unload; unless it cancels, stops the timers and destroys the window.
  void Unload();
  // Left, top, width, height in twips. A size change raises Resize before Move returns.
  void Move(float left, float top, float width, float height);
  // Loads the window when it is not loaded.
  void SetCaption(std::string caption);
  const std::string& Caption() const { return caption_; }
  // The OS handle; loads the window when it is not loaded.
  int32_t hWnd();

  bool IsLoaded() const { return loaded_; }
  bool IsVisible() const { return visible_; }
  float Left() const { return left_; }
  float Top() const { return top_; }
  // The client area's size in twips.
  float Width() const { return width_; }
  float Height() const { return height_; }

  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c);
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { foreColor_ = c; }
  const Font& GetFont() const { return font_; }
  void SetFont(Font f) { font_ = std::move(f); }
  BorderStyle Border() const { return border_; }
  void SetBorder(BorderStyle b) { border_ = b; }
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void SetShowInTaskbar(bool s) { showInTaskbar_ = s; }

  // Every control of the window, frames' children included, in control order.
  const std::vector<Control*>& AllControls() const { return all_; }
  Control* FindControl(std::string_view name) const;
  // The control that takes the focus first: lowest tab index among those that can.
  Control* FirstFocus() const;

  // --- input and platform state, called by the backend (each runs guarded) ---
  void InputClick(float x, float y);
  void InputDblClick(float x, float y);
  void InputMouseDown(int16_t button, int16_t shift, float x, float y);
  void InputMouseMove(int16_t button, int16_t shift, float x, float y);
  void InputKeyDown(int16_t keyCode, int16_t shift);
  void InputKeyPress(int16_t keyAscii);
  // The window's client size changed from outside (host, window manager).
  void PlatformResized(float width, float height);
  void PlatformMoved(float left, float top);
  // The window became visible from outside (a show flag of SetWindowPos).
  void PlatformShown();
  // The platform window was destroyed from outside: unload like any other unload.
  void PlatformDestroyed();
  // Close box.
  void InputClose();
  // Input to controls of this window: a click in a frame (its twips), a button pressed, a
  // text edited by the user.
  void InputClickIn(Container& container, float x, float y);
  void InputPress(CommandButton& button);
  void InputTextEdited(TextBox& box, std::string text);

  FormPeer* Peer() const { return peer_.get(); }
  void OnControlChanged(Control& c, Prop p);

 protected:
  // --- events (handlers of the window) ---
  virtual void Form_Load() {}
  virtual void Form_Resize() {}
  virtual void Form_Unload(int16_t& /*cancel*/) {}
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_KeyDown(int16_t& /*keyCode*/, int16_t /*shift*/) {}
  virtual void Form_KeyPress(int16_t& /*keyAscii*/) {}
  virtual void Form_MouseDown(int16_t /*button*/, int16_t /*shift*/, float /*x*/, float /*y*/) {}
  virtual void Form_MouseMove(int16_t /*button*/, int16_t /*shift*/, float /*x*/, float /*y*/) {}

  // Design size of the client area; no Resize.
  void SetDesignSize(float left, float top, float width, float height) {
    left_ = left, top_ = top, width_ = width, height_ = height;
  }
  // Design caption; does not load the window.
  void SetDesignCaption(std::string caption) { caption_ = std::move(caption); }
  void OwnClick() override { Form_Click(); }

 private:
  friend class Control;
  void RaiseResize();
  void Notify(Prop p);

  Runtime& rt_;
  std::string name_;
  std::vector<Control*> all_;
  std::unique_ptr<FormPeer> peer_;
  bool loaded_ = false;
  bool visible_ = false;
  bool resized_ = false;  // a Resize has come since the load
  std::string caption_;
  float left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  Color backColor_ = SystemColor(15);
  Color foreColor_ = SystemColor(18);
  Font font_;
  BorderStyle border_ = BorderStyle::Sizable;
  bool showInTaskbar_ = true;
};

}  // namespace tk
