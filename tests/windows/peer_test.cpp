// The Win32 backend in-process: its windows follow the model, what they paint, the input they
// report, the keyboard between the controls, a preview placed into a host window, and time.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/qt/test_form.h"
#include "tests/windows/win32_world.h"
#include "toolkit/win32/gdi.h"
#include "toolkit/win32/wide.h"

namespace lumenfield::testing {
namespace {

std::string TextOf(HWND w) {
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// How much darker than white the pixels of the first rows are, summed: the ink of black text.
double InkIn(const Pixels& p, int rows) {
  double ink = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint32_t c = p.At(x, y);
      ink += 765.0 - static_cast<double>((c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF));
    }
  return ink;
}

// One line in black on white from the top-left corner, in a font made here from the stand-in
// face, the point size at the DPI and the weight, independently of the backend's font cache.
Pixels Reference(const std::string& text, const tk::Font& font, int dpi, int width, int height) {
  LOGFONTW lf{};
  lf.lfHeight = -static_cast<LONG>(std::lround(font.size * dpi / 72.0));
  lf.lfWeight = font.weight;
  lf.lfUnderline = font.underline;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  std::wstring face = tk::win32::FaceFor(font.name);
  wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectW(&lf);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, made);
  RECT r{0, 0, width, height};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  std::wstring line = tk::win32::Widen(text);
  DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &r,
            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  GdiFlush();
  Pixels p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  std::memcpy(p.rgb.data(), bits, p.rgb.size() * 4);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteObject(made);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return p;
}

TEST(Win32Peer, ReplaysTheStoredStateAndFollowsChanges) {
  Win32World world;
  TestForm f(world.rt, tk::BorderStyle::FixedDialog);
  f.Load();
  HWND window = WindowOf(f);
  EXPECT_EQ(TextOf(window), "Test window");
  RECT place = ClientPlace(window);
  EXPECT_EQ(place.left, 10);
  EXPECT_EQ(place.top, 20);
  EXPECT_EQ(place.right - place.left, 300);
  EXPECT_EQ(place.bottom - place.top, 200);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(GetClassLongW(window, GCL_STYLE) & CS_DBLCLKS);
  EXPECT_EQ(f.hWnd(), static_cast<int32_t>(reinterpret_cast<intptr_t>(window)));
  HWND text = WindowOf(f, f.text), ok = WindowOf(f, f.ok), frame = WindowOf(f, f.frame);
  ASSERT_TRUE(text && ok && frame);
  EXPECT_EQ(ClassOf(text), "Edit");
  EXPECT_EQ(ClassOf(ok), "Button");
  EXPECT_EQ(TextOf(text), "12");
  EXPECT_EQ(TextOf(ok), "OK");
  EXPECT_EQ(ClientPlace(frame).left, 120);
  EXPECT_EQ(WindowOf(f, f.caption), nullptr);  // windowless
  EXPECT_EQ(WindowOf(f, f.inner), nullptr);

  f.Show();
  EXPECT_TRUE(IsWindowVisible(window));
  f.SetCaption("Other");
  f.Move(f.X(5), f.Y(6), f.X(320), f.Y(210));
  f.text.SetText("30");
  f.ok.SetCaption("Fine");
  f.ok.SetEnabled(false);
  f.frame.SetVisible(false);
  EXPECT_EQ(TextOf(window), "Other");
  place = ClientPlace(window);
  EXPECT_EQ(place.left, 5);
  EXPECT_EQ(place.right - place.left, 320);
  EXPECT_EQ(TextOf(text), "30");
  EXPECT_EQ(TextOf(ok), "Fine");
  EXPECT_FALSE(IsWindowEnabled(ok));
  EXPECT_FALSE(IsWindowVisible(frame));
  EXPECT_EQ(f.Width(), f.X(320));  // the model's state came back unchanged

  f.Unload();
  EXPECT_FALSE(IsWindow(window));
}

TEST(Win32Peer, TheSlideshowWindowIsABlackTopMostPopup) {
  Win32World world;
  TestForm f(world.rt);
  f.SetTopMost(true);
  f.SetShowInTaskbar(false);
  f.Load();
  HWND window = WindowOf(f);
  LONG style = GetWindowLongW(window, GWL_STYLE), ex = GetWindowLongW(window, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  // Black before anything of ours is painted: the class brush.
  LOGBRUSH brush{};
  GetObjectW(reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)), sizeof brush,
             &brush);
  EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
}

TEST(Win32Peer, OnlyASizeFromOutsideComesBackAsAResize) {
  Win32World world;
  TestForm f(world.rt);
  f.Show();
  HWND window = WindowOf(f);
  EXPECT_EQ(f.resizes, 1);
  f.Move(0, 0, f.X(400), f.Y(300));  // ours: the report of it is no news
  EXPECT_EQ(f.resizes, 2);
  SetWindowPos(window, nullptr, 0, 0, 500, 350, SWP_NOZORDER | SWP_NOMOVE);  // from outside
  EXPECT_EQ(f.resizes, 3);
  EXPECT_EQ(f.Width(), f.X(500));
  SetWindowPos(window, nullptr, 7, 8, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  EXPECT_EQ(f.Left(), f.X(7));
  EXPECT_EQ(f.resizes, 3);
}

TEST(Win32Paint, LabelsAboveStretchedPicturesOnTheBackColour) {
  Win32World world;
  TestForm f(world.rt);
  // Four colours by quadrant, stretched from 40 x 20 to 100 x 50.
  const uint32_t quadrant[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::vector<uint8_t> px(40 * 20 * 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      uint32_t rgb = quadrant[(y >= 10) * 2 + (x >= 20)];
      uint8_t* q = &px[(static_cast<size_t>(y) * 40 + x) * 4];
      q[0] = rgb & 0xFF, q[1] = (rgb >> 8) & 0xFF, q[2] = rgb >> 16, q[3] = 255;
    }
  f.picture.SetPicture(std::make_shared<const tk::Picture>(40, 20, std::move(px)));
  f.link.SetForeColor(tk::kWhite);
  f.link.SetTransparent(true);
  f.link.SetCaption("WWWW");
  f.Show();
  Pixels p = Grab(WindowOf(f));
  EXPECT_EQ(p.At(5, 5), 0x000000u);     // the back colour
  EXPECT_EQ(p.At(35, 22), 0xFF0000u);   // top-left quadrant: red
  EXPECT_EQ(p.At(85, 22), 0x00FF00u);   // top-right: green
  EXPECT_EQ(p.At(35, 47), 0x0000FFu);   // bottom-left: blue
  EXPECT_EQ(p.At(85, 47), 0xFFFFFFu);   // bottom-right: white
  EXPECT_EQ(p.At(111, 35), 0x000000u);  // nothing beyond the image's rectangle
  EXPECT_EQ(p.At(30, 25), 0xFF0000u);   // the label on top: its red background
  int white = 0;
  for (int y = 100; y < 120; ++y)
    for (int x = 200; x < 250; ++x) white += p.At(x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 20) << "the link's text";
}

TEST(Win32Paint, APictureBoxShowsItsPictureUnscaledAndCut) {
  Win32World world;
  TestForm f(world.rt);
  f.box.SetPicture(GradientPicture(105, 79));
  f.Show();
  Pixels p = Grab(WindowOf(f, f.box));
  ASSERT_EQ(p.width, 81);
  ASSERT_EQ(p.height, 63);
  // red = x, green = y, blue = 77: the picture's own pixels from the corner.
  EXPECT_EQ(p.At(0, 0), 0x00004Du);
  EXPECT_EQ(p.At(80, 55), 0x50374Du);  // the box's last rows lie outside the window
}

// A text's weight as seen on the screen: its ink is that of a rendering at the weight asked
// for, not at the other. The frame paints its caption itself and the window its labels; each
// case has both weights of one size in one window, so that one font cannot stand for both.
TEST(Win32Paint, TextsAreDrawnAtTheirWeights) {
  struct Case {
    double size;
    int captionWeight, labelWeight;
    bool underline;
    const char* text;
  } cases[] = {
      {13.5, 700, 400, false, "TavrineSavers1.0"},
      {12, 400, 700, false, "Lumenfield_Ketho"},
      {12, 400, 700, true, "tavrine.example"},
      {9.75, 700, 400, false, "CycleTime(sec)"},
  };
  const int width = 280, height = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Win32World world;
    TestForm f(world.rt);
    // Nothing windowed over the texts.
    f.text.SetVisible(false);
    f.ok.SetVisible(false);
    f.box.SetVisible(false);
    tk::Font captionFont{"MS Sans Serif", c.size, c.captionWeight, false, c.underline};
    tk::Font labelFont = captionFont;
    labelFont.weight = c.labelWeight;
    f.frame.Move(f.X(10), f.Y(10), f.X(width), f.Y(height));
    f.frame.SetBackColor(tk::kWhite);
    f.frame.SetForeColor(tk::kBlack);
    f.frame.SetFont(captionFont);
    f.frame.SetCaption(c.text);
    f.inner.SetVisible(false);
    f.link.Move(f.X(10), f.Y(60), f.X(width), f.Y(height));
    f.link.SetBackColor(tk::kWhite);
    f.link.SetForeColor(tk::kBlack);
    f.link.SetFont(labelFont);
    f.link.SetCaption(c.text);
    f.Show();
    Pixels frame = Grab(WindowOf(f, f.frame));
    Pixels window = Grab(WindowOf(f));
    Pixels label{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        label.rgb[static_cast<size_t>(y) * width + x] = window.At(10 + x, 60 + y);
    // The caption's rows above its outline, which runs through the middle of its line.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, world.platform.Fonts().Get(captionFont));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const int captionRows = tm.tmHeight / 2;

    struct Drawn {
      const char* what;
      const Pixels& pixels;
      tk::Font font;
      int rows;
    } drawn[] = {{"frame caption", frame, captionFont, captionRows},
                 {"label", label, labelFont, height}};
    for (const Drawn& d : drawn) {
      SCOPED_TRACE(d.what);
      tk::Font other = d.font;
      other.weight = d.font.weight == 700 ? 400 : 700;
      int dpi = world.platform.Dpi();
      double ink = InkIn(d.pixels, d.rows);
      double asked = InkIn(Reference(c.text, d.font, dpi, width, height), d.rows);
      double wrong = InkIn(Reference(c.text, other, dpi, width, height), d.rows);
      ASSERT_GT(std::abs(asked - wrong), 0.1 * asked) << "the two weights look alike here";
      EXPECT_NEAR(ink, asked, 0.25 * std::abs(asked - wrong))
          << "weight " << d.font.weight << ": ink " << ink << ", at that weight " << asked
          << ", at the other " << wrong;
    }
  }
}

TEST(Win32Paint, FontsAreTheStandInsAtTheScreensDpi) {
  Win32World world;
  TestForm f(world.rt);
  f.text.SetFont(tk::Font{"MS Sans Serif", 9.75, 700});
  f.Load();
  LOGFONTW lf{};
  auto font = reinterpret_cast<HFONT>(SendMessageW(WindowOf(f, f.text), WM_GETFONT, 0, 0));
  ASSERT_TRUE(GetObjectW(font, sizeof lf, &lf));
  EXPECT_EQ(std::wstring(lf.lfFaceName), tk::win32::FaceFor("MS Sans Serif"));
  EXPECT_NE(std::wstring(lf.lfFaceName), L"MS Sans Serif") << "the bitmap face cannot scale";
  EXPECT_EQ(lf.lfHeight, -13 * world.platform.Dpi() / 96);
  EXPECT_EQ(lf.lfWeight, 700);
  // Twips follow the DPI.
  EXPECT_FLOAT_EQ(world.platform.TwipsPerPixelX(), 1440.0f / world.platform.Dpi());
  EXPECT_GT(world.platform.MeasureText(tk::Font{}, "Lumenfield").width,
            world.platform.MeasureText(tk::Font{}, "Lum").width);
}

TEST(Win32Input, MouseAndKeysReachTheEventsInTwips) {
  Win32World world;
  TestForm f(world.rt);
  f.Show();
  HWND w = WindowOf(f);
  f.log.clear();
  SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(50, 40));
  SendMessageW(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 40));
  SendMessageW(w, WM_RBUTTONUP, 0, MAKELPARAM(50, 40));
  SendMessageW(w, WM_KEYDOWN, 'A', 0);
  SendMessageW(w, WM_CHAR, 'a', 0);
  SendMessageW(w, WM_KEYDOWN, VK_F5, 0);  // gives no character: no key press follows
  std::vector<std::string> expected = {"move 0 0 750,600", "down 2 0 750,600", "form click",
                                       "keydown 65 0",     "keypress 97",      "keydown 116 0"};
  EXPECT_EQ(f.log, expected);

  // A double click: down, up, the second press as a double click, up (no second click).
  f.log.clear();
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
  SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 4));
  SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  expected = {"down 1 0 45,60", "form click", "form dblclick"};
  EXPECT_EQ(f.log, expected);

  // Clicks over windowless labels with handlers, on the window and in the frame.
  f.log.clear();
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(210, 105));
  SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(210, 105));
  HWND frame = WindowOf(f, f.frame);
  SendMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 35));
  SendMessageW(frame, WM_LBUTTONUP, 0, MAKELPARAM(15, 35));
  expected = {"down 1 0 3150,1575", "link click", "inner click"};
  EXPECT_EQ(f.log, expected);
}

TEST(Win32Input, AnUnloadFromAKeyEndsTheWindowSafely) {
  Win32World world;
  TestForm f(world.rt);
  f.unloadOnKey = true;
  f.Show();
  HWND w = WindowOf(f);
  SendMessageW(w, WM_KEYDOWN, 'Q', 0);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_FALSE(IsWindow(w));
}

TEST(Win32Input, TheFieldAndTheButtonTakeEditsClicksAndTab) {
  Win32World world;
  TestForm f(world.rt, tk::BorderStyle::FixedDialog);
  f.unloadOnOk = false;
  f.Show();
  HWND text = WindowOf(f, f.text), ok = WindowOf(f, f.ok);
  EXPECT_EQ(GetFocus(), text) << "the lowest tab index takes the focus";
  SetWindowTextW(text, L"45");  // as the user's typing does, through EN_CHANGE
  EXPECT_EQ(f.text.Text(), "45");
  MSG tab{text, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  world.platform.Dispatch(tab);
  EXPECT_EQ(GetFocus(), ok);
  tab.hwnd = ok;
  world.platform.Dispatch(tab);
  EXPECT_EQ(GetFocus(), text) << "Tab goes between the field and the button only";
  f.log.clear();
  SendMessageW(ok, BM_CLICK, 0, 0);
  EXPECT_EQ(f.log, std::vector<std::string>{"ok"});
}

TEST(Win32Preview, TheWindowGoesIntoAHostWindowAndDrawsThere) {
  Win32World world;
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 340,
                              260, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  RECT hostClient{};
  GetClientRect(host, &hostClient);
  TestForm f(world.rt);
  f.Load();
  int32_t self = f.hWnd(), parent = static_cast<int32_t>(reinterpret_cast<intptr_t>(host));
  // The start-up module's embedding, call by call.
  tk::OsCalls& os = world.rt.Os();
  os.SetWindowLongA(self, tk::kGwlStyle, os.GetWindowLongA(self, tk::kGwlStyle) | tk::kWsChild);
  os.SetParent(self, parent);
  os.SetWindowLongA(self, tk::kGwlHwndParent, parent);
  os.SetWindowPos(self, 0, 0, 0, hostClient.right, hostClient.bottom,
                  tk::kSwpNoZOrder | tk::kSwpNoActivate | tk::kSwpShowWindow);
  HWND w = WindowOf(f);
  EXPECT_EQ(GetAncestor(w, GA_PARENT), host);
  RECT place = ClientPlace(w);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);
  EXPECT_EQ(place.right, hostClient.right);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(f.IsVisible());
  EXPECT_EQ(f.resizes, 1) << "the host's size came as the first resize";
  EXPECT_EQ(f.Width(), f.X(static_cast<float>(hostClient.right)));
  // Drawn inside the host: the stretched green picture at 10,10 of the host's client area.
  Pixels p = Grab(host);
  EXPECT_EQ(p.At(30, 30), 0x00FF00u);
  EXPECT_EQ(p.At(5, 5), 0x000000u);

  // The host goes: the window goes with it, as an unload.
  DestroyWindow(host);
  EXPECT_FALSE(f.IsLoaded());
}

TEST(Win32Preview, AParentThatNamesNoWindowUnloadsTheWindow) {
  Win32World world;
  TestForm f(world.rt);
  world.rt.RunMain([&] {
    f.Load();
    world.rt.Os().SetParent(f.hWnd(), 0x7FFFFFF0);
  });
  world.Pump();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_TRUE(world.rt.Ended());
  EXPECT_EQ(world.rt.ExitCode(), 0);
}

TEST(Win32Clock, TimersFireFromTheBackendsOwnWakeUp) {
  Win32World world;
  TestForm f(world.rt);
  tk::Timer timer(f, "timer");
  int ticks = 0;
  timer.SetInterval(40);
  timer.onTimer = [&] { ++ticks; };
  f.Load();
  world.Pump(500);
  EXPECT_GE(ticks, 2);
}

}  // namespace
}  // namespace lumenfield::testing
