#pragma once
// A window: its own state, its controls, its events, and the rules on when they come.
//
// Backend contract, the windows' half (toolkit/README.md has the whole, with what each
// backend honours):
// - Platform::CreateFormPeer makes the platform window of a loading form, hidden. The peer
//   reads the form's state and its controls' once, then follows FormPeer::Changed (the
//   window) and ControlChanged (a control): it re-reads the property named. Geometry to
//   apply is PixelGeometry(); visibility is IsVisible().
// - The peer reports through the FormEvents it was given, and only through it: input in the
//   window's (or a frame's) client pixels, the platform window's place as the platform now
//   has it (Placed), the close box, and a destruction we did not ask for. The core keeps
//   the event rules: it drops the echo of its own pushes, raises Resize once per real size
//   change (and before a Move that changes the size returns), and the first Resize on the
//   first show. A backend reports what happened and never filters.
// - Every FormEvents call runs guarded: no exception leaves it. It may unload the window and
//   destroy the peer (a key press that ends the saver): after a FormEvents call a peer
//   touches none of its own members unless it checked that it still lives.
// - Destroying the peer destroys the platform window; a report the platform makes while it
//   goes is ignored.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/drawing.h"

namespace tk {

class Runtime;
class CommandButton;
class TextBox;
class Form;

// The platform side of a loaded window. Destroying it destroys the platform window.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual int32_t Handle() = 0;
  // A property of the window itself changed (Caption, Geometry, Visible, BackColor, Role ...).
  virtual void Changed(Prop p) = 0;
  // A property of one of its controls changed.
  virtual void ControlChanged(Control& c, Prop p) = 0;
};

enum class BorderStyle { None, FixedDialog, Sizable };

// Mouse buttons and shift states as events report them.
constexpr int16_t kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
constexpr int16_t kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// What a backend reports about one window: the only way to raise its platform events, handed
// to the backend with the peer. Program code never gets one. Positions are pixels of the
// window's client area (of the frame's for ClickIn); the core turns them into twips.
class FormEvents {
 public:
  FormEvents(const FormEvents&) = delete;
  FormEvents& operator=(const FormEvents&) = delete;

  Form& Window() const { return form_; }

  void Click(double x, double y);
  // The second press of a double click (the first press and release came as usual).
  void DblClick(double x, double y);
  void MouseDown(int16_t button, int16_t shift, double x, double y);
  void MouseMove(int16_t buttons, int16_t shift, double x, double y);
  void KeyDown(int16_t keyCode, int16_t shift);
  // Only for keys that give a character.
  void KeyPress(int16_t keyAscii);
  // A click in a frame, in the frame's pixels.
  void ClickIn(Container& container, double x, double y);
  void Press(CommandButton& button);
  // The user edited the text in the platform's control.
  void TextEdited(TextBox& box, std::string text);
  // The window's client rectangle as the platform now has it (relative to its parent), and
  // whether it has just become visible from outside.
  void Placed(const PixelRect& rect, bool becameVisible = false);
  // The close box.
  void CloseRequested();
  // The platform window went without our asking (its host destroyed it).
  void Destroyed();

 private:
  friend class Form;
  explicit FormEvents(Form& form) : form_(form) {}
  void Guarded(const std::function<void()>& f);
  Form& form_;
};

class Form : public Container {
 public:
  Form(Runtime& rt, std::string name);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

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
  // The client rectangle in pixels, as a peer applies it.
  PixelRect PixelGeometry() const { return ToPixels(left_, top_, width_, height_); }
  // Twips of this window to pixels, with the platform's figures.
  PixelRect ToPixels(float left, float top, float width, float height) const;

  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c) { Update(backColor_, c, Prop::BackColor); }
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { Update(foreColor_, c, Prop::ForeColor); }
  const Font& GetFont() const { return font_; }
  void SetFont(Font f) { Update(font_, std::move(f), Prop::Font); }
  BorderStyle Border() const { return border_; }
  void SetBorder(BorderStyle b) { Update(border_, b, Prop::Border); }

  // Window roles, each honoured on its own (none is guessed from the border).
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void SetShowInTaskbar(bool s) { Update(showInTaskbar_, s, Prop::Role); }
  // Stays above other windows.
  bool TopMost() const { return topMost_; }
  void SetTopMost(bool t) { Update(topMost_, t, Prop::Role); }
  // On show as a top-level window: comes to the front and takes the whole keyboard, as a
  // full-screen saver must. Embedded in a host, a window does neither.
  bool ExclusiveInput() const { return exclusiveInput_; }
  void SetExclusiveInput(bool e) { Update(exclusiveInput_, e, Prop::Role); }

  // Every control of the window, frames' children included, in control order.
  const std::vector<Control*>& AllControls() const { return all_; }
  Control* FindControl(std::string_view name) const;
  // The control that takes the focus first: lowest tab index among those that can.
  Control* FirstFocus() const;
  // The default button, when one is visible and enabled.
  CommandButton* DefaultButton() const;

  FormPeer* Peer() const { return peer_.get(); }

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
  friend class FormEvents;
  template <class T, class U>
  void Update(T& field, U&& value, Prop p) {
    if (Assign(field, std::forward<U>(value))) Notify(p);
  }
  void RaiseResize();
  void Notify(Prop p);
  void OnControlChanged(Control& c, Prop p);
  // After a call into the platform: an error that a handler raised inside it goes on here.
  void AfterPlatformCall();
  void RememberPushed();
  bool IsEcho(const PixelRect& rect);
  void OnPlaced(const PixelRect& rect, bool becameVisible);
  float PixelsToTwipsX(double px) const;
  float PixelsToTwipsY(double px) const;

  Runtime& rt_;
  std::string name_;
  FormEvents events_{*this};
  std::vector<Control*> all_;
  std::unique_ptr<FormPeer> peer_;
  bool loaded_ = false;
  bool visible_ = false;
  bool resized_ = false;  // a Resize has come since the load
  std::string caption_;
  float left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  // The last geometries pushed to the peer, whose reports are echoes, not news.
  std::deque<PixelRect> pushed_;
  Color backColor_ = SystemColor(15);
  Color foreColor_ = SystemColor(18);
  Font font_;
  BorderStyle border_ = BorderStyle::Sizable;
  bool showInTaskbar_ = true;
  bool topMost_ = false;
  bool exclusiveInput_ = false;
};

}  // namespace tk
