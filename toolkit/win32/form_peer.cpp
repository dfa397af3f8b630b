#include "toolkit/win32/form_peer.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/win32/gdi.h"
#include "toolkit/win32/handles.h"
#include "toolkit/win32/painter.h"
#include "toolkit/win32/wide.h"
#include "toolkit/win32/win32_platform.h"

namespace tk::win32 {

namespace {

constexpr wchar_t kFrameClass[] = L"LumenfieldFrame";
constexpr wchar_t kPictureBoxClass[] = L"LumenfieldPictureBox";
// How far a frame's caption stands in from its left edge, in pixels.
constexpr int kCaptionIndent = 7;

// The window class of a form with a given back colour: its class brush paints the colour
// before the first paint of ours, so a black window is black from its very first frame.
const wchar_t* FormClassFor(HINSTANCE instance, Color back, WNDPROC proc) {
  static std::map<Color, std::wstring> classes;
  auto it = classes.find(back);
  if (it != classes.end()) return it->second.c_str();
  wchar_t name[40];
  std::swprintf(name, 40, L"LumenfieldForm%08X", static_cast<unsigned>(back));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = IsSystemColor(back)
                         ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((back & 0xFFu) + 1))
                         : CreateSolidBrush(ToColorRef(back));
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
  return (classes[back] = name).c_str();
}

void RegisterPartClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(instance, name, &wc)) return;
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

DWORD StyleFor(const Form& form) {
  switch (form.Border()) {
    case BorderStyle::None:
      return WS_POPUP | WS_CLIPCHILDREN;
    case BorderStyle::FixedDialog:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    case BorderStyle::Sizable:
      break;
  }
  return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

DWORD ExStyleFor(const Form& form) {
  DWORD ex = WS_EX_CONTROLPARENT;
  ex |= form.ShowInTaskbar() ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
  if (form.TopMost()) ex |= WS_EX_TOPMOST;
  return ex;
}

int16_t ShiftState() {
  int16_t s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) s |= kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) s |= kAltMask;
  return s;
}

int16_t ButtonsOf(WPARAM keys) {
  int16_t b = 0;
  if (keys & MK_LBUTTON) b |= kLeftButton;
  if (keys & MK_RBUTTON) b |= kRightButton;
  if (keys & MK_MBUTTON) b |= kMiddleButton;
  return b;
}

int16_t ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return kRightButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return kMiddleButton;
    default:
      return kLeftButton;
  }
}

DWORD EditAlignment(Alignment a) {
  return a == Alignment::Center ? ES_CENTER : a == Alignment::Right ? ES_RIGHT : ES_LEFT;
}

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT ToRect(const PixelRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

void FillColor(HDC dc, const RECT& rect, Color color) {
  HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

// Makes the window of a windowed control; windowless controls and timers get none.
class Win32FormPeer::WindowMaker : public ControlVisitor {
 public:
  WindowMaker(Win32FormPeer& peer, HWND parent, int id) : peer_(peer), parent_(parent), id_(id) {}
  HWND made = nullptr;

  void Visit(TextBox& box) override {
    made = Make(WS_EX_CLIENTEDGE, L"EDIT", ES_AUTOHSCROLL | EditAlignment(box.GetAlignment()));
  }
  void Visit(CommandButton& button) override {
    made = Make(0, L"BUTTON", button.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  }
  void Visit(Frame&) override { made = Make(WS_EX_CONTROLPARENT, kFrameClass, WS_CLIPCHILDREN); }
  void Visit(PictureBox& box) override {
    made = Make(box.Border() ? WS_EX_CLIENTEDGE : 0, kPictureBoxClass, 0);
  }

 private:
  HWND Make(DWORD ex, const wchar_t* cls, DWORD style) {
    return CreateWindowExW(ex, cls, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                           peer_.platform_.Instance(), &peer_);
  }
  Win32FormPeer& peer_;
  HWND parent_;
  int id_;
};

// Applies one property of a windowed control to its window.
class Win32FormPeer::PropertyApplier : public ControlVisitor {
 public:
  PropertyApplier(Win32FormPeer& peer, HWND hwnd, Prop p) : peer_(peer), hwnd_(hwnd), p_(p) {}

  void Visit(TextBox& box) override {
    if (p_ == Prop::Text) {
      std::wstring text = Widen(box.Text());
      if (TextOf(hwnd_) == text) return;
      peer_.settingText_ = true;
      SetWindowTextW(hwnd_, text.c_str());
      peer_.settingText_ = false;
    } else if (p_ == Prop::Font) {
      SetFont(box.GetFont());
    } else if (p_ == Prop::Alignment) {
      LONG style = GetWindowLongW(hwnd_, GWL_STYLE) & ~(ES_LEFT | ES_CENTER | ES_RIGHT);
      SetWindowLongW(hwnd_, GWL_STYLE,
                     style | static_cast<LONG>(EditAlignment(box.GetAlignment())));
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }
  void Visit(CommandButton& button) override {
    if (p_ == Prop::Caption)
      SetWindowTextW(hwnd_, Widen(button.Caption()).c_str());
    else if (p_ == Prop::Font)
      SetFont(button.GetFont());
    else if (p_ == Prop::Default)
      SendMessageW(hwnd_, BM_SETSTYLE, button.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
  // It paints its caption, font, colours and windowless children as the model has them.
  void Visit(Frame&) override { InvalidateRect(hwnd_, nullptr, FALSE); }
  void Visit(PictureBox& box) override {
    if (p_ == Prop::Border) {
      LONG ex = GetWindowLongW(hwnd_, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE;
      SetWindowLongW(hwnd_, GWL_EXSTYLE, ex | (box.Border() ? WS_EX_CLIENTEDGE : 0));
      SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

 private:
  void SetFont(const Font& font) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(peer_.platform_.Fonts().Get(font)),
                 TRUE);
  }
  Win32FormPeer& peer_;
  HWND hwnd_;
  Prop p_;
};

Win32FormPeer::Win32FormPeer(Win32Platform& platform, Form& form, FormEvents& events)
    : platform_(platform), form_(form), events_(events) {
  HINSTANCE instance = platform_.Instance();
  RegisterPartClass(instance, kFrameClass, PartProc);
  RegisterPartClass(instance, kPictureBoxClass, PartProc);
  const wchar_t* cls = FormClassFor(instance, form.BackColor(), FormProc);
  hwnd_ = CreateWindowExW(ExStyleFor(form), cls, Widen(form.Caption()).c_str(), StyleFor(form), 0,
                          0, 0, 0, nullptr, nullptr, instance, this);
  for (Control* c : form.AllControls()) CreateControl(*c);
  SetTabOrder();
  bool dialog = std::any_of(form.AllControls().begin(), form.AllControls().end(),
                            [](const Control* c) { return c->TakesFocus(); });
  if (dialog) platform_.AddDialog(hwnd_);
  ApplyGeometry();
  ready_ = true;
  ApplyVisible();
}

Win32FormPeer::~Win32FormPeer() {
  *alive_ = false;
  destroying_ = true;
  platform_.RemoveDialog(hwnd_);
  // Messages that come while the windows go (or after, when the host destroys them) find
  // no peer.
  for (auto& [window, control] : controls_) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (!gone_) DestroyWindow(hwnd_);
}

int32_t Win32FormPeer::Handle() { return ToInt32(hwnd_); }

HWND Win32FormPeer::WindowOf(const Control& c) const {
  auto it = windows_.find(&c);
  return it == windows_.end() ? nullptr : it->second;
}

HWND Win32FormPeer::ContainerWindow(const Container& container) const {
  if (&container == static_cast<const Container*>(&form_)) return hwnd_;
  if (auto* frame = dynamic_cast<const Frame*>(&container)) return WindowOf(*frame);
  return nullptr;
}

void Win32FormPeer::CreateControl(Control& c) {
  HWND parent = ContainerWindow(c.Parent());
  if (!parent) return;
  WindowMaker maker(*this, parent, nextId_++);
  c.Accept(maker);
  if (!maker.made) return;
  windows_[&c] = maker.made;
  controls_[maker.made] = &c;
  for (Prop p : {Prop::Caption, Prop::Text, Prop::Font, Prop::Alignment, Prop::Default,
                 Prop::Geometry, Prop::Enabled, Prop::TabOrder, Prop::Visible})
    ApplyControl(c, p);
}

// Tab goes through the windows in their z-order: sorted by tab index, within each container.
void Win32FormPeer::SetTabOrder() {
  std::vector<Control*> order;
  for (Control* c : form_.AllControls())
    if (WindowOf(*c)) order.push_back(c);
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    auto key = [](const Control* c) { return c->TabIndex() < 0 ? 1 << 30 : c->TabIndex(); };
    return key(a) < key(b);
  });
  std::map<HWND, HWND> last;  // container -> the control placed last in it
  for (Control* c : order) {
    HWND parent = ContainerWindow(c->Parent());
    HWND after = last.count(parent) ? last[parent] : HWND_TOP;
    SetWindowPos(WindowOf(*c), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    last[parent] = WindowOf(*c);
  }
}

bool Win32FormPeer::IsChildWindow() const {
  return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) != 0;
}

PixelRect Win32FormPeer::ClientInParent() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  // Relative to the parent's client area; for a top-level window that is the screen.
  MapWindowPoints(hwnd_, IsChildWindow() ? GetAncestor(hwnd_, GA_PARENT) : HWND_DESKTOP, &origin,
                  1);
  return {origin.x, origin.y, client.right, client.bottom};
}

void Win32FormPeer::Changed(Prop p) {
  switch (p) {
    case Prop::Caption:
      SetWindowTextW(hwnd_, Widen(form_.Caption()).c_str());
      break;
    case Prop::Geometry:
      ApplyGeometry();
      break;
    case Prop::Visible:
      ApplyVisible();
      break;
    case Prop::Border:
    case Prop::Role:
      ApplyStyles();
      break;
    case Prop::BackColor:
      InvalidateRect(hwnd_, nullptr, FALSE);
      break;
    default:
      // The window's own font and fore colour show nowhere; its controls have their own.
      break;
  }
}

void Win32FormPeer::ApplyStyles() {
  // The bits the program may have set (the child style of an embedded preview) stay.
  constexpr DWORD kKept = WS_CHILD | WS_VISIBLE | WS_DISABLED;
  DWORD style = StyleFor(form_), ex = ExStyleFor(form_);
  DWORD now = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
  if (now & WS_CHILD) style &= ~WS_POPUP;
  SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>((style & ~kKept) | (now & kKept)));
  SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(ex & ~WS_EX_TOPMOST));
  auto alive = alive_;
  SetWindowPos(hwnd_, form_.TopMost() && !IsChildWindow() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0,
               0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (*alive) ApplyGeometry();
}

void Win32FormPeer::ApplyGeometry() {
  PixelRect r = form_.PixelGeometry();
  RECT outer = ToRect(r);
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
  // The model's rectangle is the client area; the frame goes around it.
  AdjustWindowRectEx(&outer, style, FALSE, ex);
  SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::ApplyVisible() {
  bool shown = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
  if (!form_.IsVisible()) {
    if (shown) ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  if (shown) return;
  auto alive = alive_;
  if (!IsChildWindow() && form_.Border() != BorderStyle::None) {
    KeepFrameOnScreen();
    if (!*alive) return;
  }
  applyingVisible_ = true;
  ShowWindow(hwnd_, SW_SHOW);
  if (!*alive) return;
  applyingVisible_ = false;
  bool topLevel = !IsChildWindow();
  // A window with exclusive input comes to the front and takes the keyboard, as a
  // full-screen saver must; embedded in a host it does neither.
  if (topLevel && form_.ExclusiveInput()) {
    SetWindowPos(hwnd_, form_.TopMost() ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
    if (!*alive) return;
    SetForegroundWindow(hwnd_);
  } else if (topLevel) {
    SetForegroundWindow(hwnd_);
  }
  if (!*alive) return;
  if (Control* first = form_.FirstFocus(); first && WindowOf(*first))
    SetFocus(WindowOf(*first));
  else
    SetFocus(hwnd_);
}

// A window with a title bar whose frame would lie beyond the screen's work area (a design
// place of 0, 0 puts the title bar above the screen) comes up centred on it instead, so that
// its caption and close box can be reached. The core hears of the new place as news.
void Win32FormPeer::KeepFrameOnScreen() {
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  if (outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
      outer.bottom <= work.bottom)
    return;
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  int x = work.left + std::max<int>(0, (work.right - work.left - width) / 2);
  int y = work.top + std::max<int>(0, (work.bottom - work.top - height) / 2);
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::ControlChanged(Control& c, Prop p) {
  if (c.IsWindowless()) {
    if (HWND container = ContainerWindow(c.Parent())) InvalidateRect(container, nullptr, FALSE);
    return;
  }
  ApplyControl(c, p);
  if (p == Prop::TabOrder) SetTabOrder();
}

void Win32FormPeer::ApplyControl(Control& c, Prop p) {
  HWND w = WindowOf(c);
  if (!w) return;
  switch (p) {
    case Prop::Geometry: {
      PixelRect r = form_.ToPixels(c.Left(), c.Top(), c.Width(), c.Height());
      SetWindowPos(w, nullptr, r.x, r.y, std::max(r.width, 0), std::max(r.height, 0),
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    case Prop::Visible:
      ShowWindow(w, c.Visible() ? SW_SHOWNA : SW_HIDE);
      return;
    case Prop::Enabled:
      EnableWindow(w, c.Enabled());
      return;
    case Prop::TabOrder: {
      LONG style = GetWindowLongW(w, GWL_STYLE) & ~WS_TABSTOP;
      if (c.TakesFocus() && c.TabStop() && c.TabIndex() >= 0) style |= WS_TABSTOP;
      SetWindowLongW(w, GWL_STYLE, style);
      return;
    }
    default:
      break;
  }
  PropertyApplier apply(*this, w, p);
  c.Accept(apply);
}

// --- messages ---

LRESULT CALLBACK Win32FormPeer::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* peer = reinterpret_cast<Win32FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!peer || peer->gone_) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Nothing thrown may unwind through Windows' frames.
  try {
    return peer->OnFormMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK Win32FormPeer::PartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* peer = reinterpret_cast<Win32FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!peer || peer->destroying_) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto it = peer->controls_.find(hwnd);
  if (it == peer->controls_.end()) return DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    return peer->OnPartMessage(hwnd, *it->second, message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT Win32FormPeer::OnFormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT:
      PaintForm();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      OnMouse(message, wParam, lParam, nullptr);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // The key-down handler may unload the window: nothing of ours is touched after it.
      auto alive = alive_;
      events_.KeyDown(static_cast<int16_t>(wParam), ShiftState());
      if (*alive && message == WM_SYSKEYDOWN) return DefWindowProcW(hwnd, message, wParam, lParam);
      return 0;
    }
    case WM_CHAR:
      // Only keys that give a character come here (after TranslateMessage).
      if (wParam < 0x8000) events_.KeyPress(static_cast<int16_t>(wParam));
      return 0;
    case WM_SETCURSOR:
      // While the saver runs its window shows no cursor, whatever else asks for one.
      if (LOWORD(lParam) == HTCLIENT && form_.ExclusiveInput() && !IsChildWindow()) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_SYSCOMMAND:
      // A running saver is not started again by the system.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE && form_.ExclusiveInput()) return 0;
      break;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      bool becameVisible = (pos->flags & SWP_SHOWWINDOW) && !applyingVisible_;
      bool placed = (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
      // Every place the platform reports, our own pushes included: the core tells echoes
      // from news.
      if (ready_ && (placed || becameVisible)) events_.Placed(ClientInParent(), becameVisible);
      return 0;
    }
    case WM_CLOSE:
      // The window goes when the form unloads it, not when Windows closes it.
      events_.CloseRequested();
      return 0;
    case WM_DESTROY:
      if (!destroying_) {
        // Destroyed from outside (the preview's host went): unload as any other unload.
        platform_.RemoveDialog(hwnd_);
        gone_ = true;
        destroying_ = true;
        events_.Destroyed();
      }
      return 0;
    case WM_DPICHANGED:
      // Twips are reckoned in the primary screen's DPI for the whole run: sizes stay.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Win32FormPeer::OnMouse(UINT message, WPARAM wParam, LPARAM lParam, Container* frame) {
  double x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  HWND self = frame ? WindowOf(*dynamic_cast<Frame*>(frame)) : hwnd_;
  switch (message) {
    case WM_MOUSEMOVE:
      if (!frame) events_.MouseMove(ButtonsOf(wParam), ShiftState(), x, y);
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      pressed_ |= ButtonOf(message);
      afterDouble_ = false;
      SetCapture(self);
      if (!frame) events_.MouseDown(ButtonOf(message), ShiftState(), x, y);
      return true;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      pressed_ |= ButtonOf(message);
      afterDouble_ = true;
      SetCapture(self);
      // A double click on a frame is two clicks' first half only: its link clicks once.
      if (!frame) events_.DblClick(x, y);
      return true;
    default: {  // a button goes up
      bool wasPressed = (pressed_ & ButtonOf(message)) != 0;
      pressed_ &= ~ButtonOf(message);
      RECT client{};
      GetClientRect(self, &client);
      POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
      bool click = wasPressed && !afterDouble_ && PtInRect(&client, p);
      if (pressed_ == 0) {
        afterDouble_ = false;
        if (GetCapture() == self) ReleaseCapture();
      }
      if (!click) return true;
      if (frame)
        events_.ClickIn(*frame, x, y);
      else
        events_.Click(x, y);
      return true;
    }
  }
}

void Win32FormPeer::OnCommand(WPARAM wParam, LPARAM lParam) {
  auto from = reinterpret_cast<HWND>(lParam);
  UINT code = HIWORD(wParam);
  if (!from) {
    // Enter in the window (from the keyboard navigation): the default button.
    if (LOWORD(wParam) == IDOK)
      if (CommandButton* button = form_.DefaultButton()) events_.Press(*button);
    return;
  }
  auto it = controls_.find(from);
  if (it == controls_.end()) return;
  if (auto* box = dynamic_cast<TextBox*>(it->second); box && code == EN_CHANGE) {
    if (!settingText_) events_.TextEdited(*box, Narrow(TextOf(from)));
  } else if (auto* button = dynamic_cast<CommandButton*>(it->second);
             button && code == BN_CLICKED) {
    events_.Press(*button);
  }
}

LRESULT Win32FormPeer::OnPartMessage(HWND hwnd, Control& c, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  auto* frame = dynamic_cast<Frame*>(&c);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (frame)
        PaintFrame(hwnd, *frame);
      else if (auto* box = dynamic_cast<PictureBox*>(&c))
        PaintPictureBox(hwnd, *box);
      else
        ValidateRect(hwnd, nullptr);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // A frame passes clicks to its labels; a picture box runs nothing.
      if (frame) OnMouse(message, wParam, lParam, frame);
      return 0;
    case WM_COMMAND:
      // The controls inside a frame report to it: they are the window's.
      OnCommand(wParam, lParam);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return SendMessageW(hwnd_, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32FormPeer::PaintForm() {
  BufferedPaint paint(hwnd_);
  FillColor(paint.dc(), paint.client(), form_.BackColor());
  PaintItems(paint.dc(), WindowlessDrawing(form_), platform_.Fonts());
}

void Win32FormPeer::PaintFrame(HWND hwnd, Frame& frame) {
  BufferedPaint paint(hwnd);
  HDC dc = paint.dc();
  const RECT& client = paint.client();
  FillColor(dc, client, frame.BackColor());
  HGDIOBJ oldFont = SelectObject(dc, platform_.Fonts().Get(frame.GetFont()));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // The outline runs through the middle of the caption's line.
  RECT box{0, tm.tmHeight / 2, client.right, client.bottom};
  DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT);
  std::wstring caption = Widen(frame.Caption());
  if (!caption.empty()) {
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    RECT text{kCaptionIndent, 0, kCaptionIndent + size.cx + 2, tm.tmHeight};
    FillColor(dc, text, frame.BackColor());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, frame.Enabled() ? ToColorRef(frame.ForeColor()) : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
  PaintItems(dc, WindowlessDrawing(frame), platform_.Fonts());
}

void Win32FormPeer::PaintPictureBox(HWND hwnd, PictureBox& box) {
  BufferedPaint paint(hwnd);
  FillRect(paint.dc(), &paint.client(), GetSysColorBrush(COLOR_BTNFACE));
  // At the picture's own size from the top-left corner, cut at the edges; never scaled.
  if (box.Picture()) PaintPicture(paint.dc(), *box.Picture(), paint.client(), false);
}

Win32FormPeer* Win32PeerOf(Form& form) { return dynamic_cast<Win32FormPeer*>(form.Peer()); }

}  // namespace tk::win32
