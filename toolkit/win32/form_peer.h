#pragma once
// The Win32 side of a loaded window: a top-level window of our class with a child window per
// windowed control (the standard EDIT and BUTTON, and our own frame and picture box). It
// replays the window's state when made and follows every change after that; it reports
// input and outside changes through the window's FormEvents.

#include <windows.h>

#include <map>
#include <memory>

#include "toolkit/form.h"

namespace tk::win32 {

class Win32Platform;

class Win32FormPeer : public FormPeer {
 public:
  Win32FormPeer(Win32Platform& platform, Form& form, FormEvents& events);
  ~Win32FormPeer() override;
  Win32FormPeer(const Win32FormPeer&) = delete;
  Win32FormPeer& operator=(const Win32FormPeer&) = delete;

  int32_t Handle() override;
  void Changed(Prop p) override;
  void ControlChanged(Control& c, Prop p) override;

  // The window and the window of a windowed control (null for the others).
  HWND Window() const { return hwnd_; }
  HWND WindowOf(const Control& c) const;

 private:
  class WindowMaker;
  class PropertyApplier;

  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnFormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnPartMessage(HWND hwnd, Control& c, UINT message, WPARAM wParam, LPARAM lParam);
  bool OnMouse(UINT message, WPARAM wParam, LPARAM lParam, Container* frame);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  void PaintForm();
  void PaintFrame(HWND hwnd, Frame& frame);
  void PaintPictureBox(HWND hwnd, PictureBox& box);

  void CreateControl(Control& c);
  void ApplyControl(Control& c, Prop p);
  void ApplyStyles();
  void ApplyGeometry();
  void ApplyVisible();
  void KeepFrameOnScreen();
  void SetTabOrder();
  HWND ContainerWindow(const Container& container) const;
  PixelRect ClientInParent() const;
  bool IsChildWindow() const;

  Win32Platform& platform_;
  Form& form_;
  FormEvents& events_;
  HWND hwnd_ = nullptr;
  // Cleared when the peer goes: code that may have called into the program checks it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool ready_ = false;            // made: reports go to the form from now on
  bool destroying_ = false;       // the windows are going
  bool gone_ = false;             // destroyed from outside
  bool applyingVisible_ = false;  // a show of ours, not news
  bool settingText_ = false;      // a text of ours in an edit, not the user's
  std::map<const Control*, HWND> windows_;
  std::map<HWND, Control*> controls_;
  int nextId_ = 100;
  // Mouse buttons pressed over the window or a frame, and whether the last press was the
  // second of a double click (whose release is no click).
  int pressed_ = 0;
  bool afterDouble_ = false;
};

// The peer of a loaded window on this backend, or null.
Win32FormPeer* Win32PeerOf(Form& form);

}  // namespace tk::win32
