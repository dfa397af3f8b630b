// The real lumenfield.scr under Wine, driven from outside as the screen-saver host and the
// user would: preview in a host window, Run instances, the settings dialog, fatal errors,
// and the version resource.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "tests/windows/e2e/host.h"

namespace lumenfield::e2e {
namespace {

constexpr int kStartMs = 20000;  // a cold start under Wine on a busy machine
constexpr char kMarker[] = "TavrineSaver16/S";

class ProgramTest : public ::testing::Test {
 protected:
  // Each test starts with no stored setting, whatever ran before, and TearDown leaves none behind.
  void SetUp() override { RemoveCycleTime(); }
  void TearDown() override { RemoveCycleTime(); }
};

struct ChildSearch {
  DWORD pid;
  HWND found;
};

// Finds a window inside the parent by the process that owns it, at any depth. The result travels
// through the struct, since returning FALSE only stops the enumeration.
HWND ChildOfProcess(HWND parent, DWORD pid) {
  ChildSearch s{pid, nullptr};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<ChildSearch*>(p);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner != s->pid) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// WM_GETTEXT itself: GetWindowText does not ask a control of another process.
std::string TextOf(HWND w) {
  char text[512] = {};
  SendMessageA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// Looks at direct children only and gives the first of the class in Z order, or null.
HWND ChildOfClass(HWND parent, const char* cls) {
  return FindWindowExA(parent, nullptr, cls, nullptr);
}

// The message box of a fatal error: read it, then dismiss it as the user would.
std::string DismissMessageBox(Program& p) {
  // The class name is that of system dialogs, message boxes included; the caption is left open. An
  // empty result means that no box came up in time.
  HWND box = p.WaitWindow(kStartMs, nullptr, "#32770");
  if (!box) return "";
  std::string text;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgCtrlID(c) == 0xFFFF) text += TextOf(c);
  // Posted, so the call does not wait for the box to close. The text has to be read before this,
  // while the controls still exist.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  return text;
}

TEST_F(ProgramTest, PreviewGoesIntoTheHostAndEndsWithIt) {
  HWND host = MakeHostWindow(320, 240);
  Program p("/p " + std::to_string(reinterpret_cast<intptr_t>(host)));
  HWND child = nullptr;
  // Up to 400 rounds of 50 ms, left as soon as the child appears. Serving is needed here because
  // the host window belongs to this thread and the program's window is being placed into it.
  for (int i = 0; i < kStartMs / 50 && !(child = ChildOfProcess(host, p.Pid())); ++i) Serve(50);
  ASSERT_TRUE(child) << "no window of the preview inside the host";
  // The child can be found as soon as it has its parent, so this leaves time for it to be sized
  // and shown before the checks.
  Serve(500);
  EXPECT_EQ(TextOf(child), "Preview");
  EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_CHILD);
  // GetParent names the owner of a window that has one; the parent is the ancestor.
  EXPECT_EQ(GetAncestor(child, GA_PARENT), host);
  EXPECT_TRUE(IsWindowVisible(child));
  RECT r{};
  GetWindowRect(child, &r);
  // Converts the rectangle's two corners from screen to host client coordinates, so a child that
  // fills the host starts at 0,0.
  MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_GE(r.right, 320);
  EXPECT_GE(r.bottom, 240);

  // Destroying the host destroys the child window inside it as well, and the program has to take
  // that as its end.
  DestroyWindow(host);
  std::optional<DWORD> code = p.WaitExit(10000);
  ASSERT_TRUE(code) << "the preview outlived its host";
  EXPECT_EQ(*code, 0u);
}

TEST_F(ProgramTest, PreviewOfAHandleThatNamesNoWindowEndsQuietly) {
  // Creating and destroying a window gives a handle value that was real but no longer names a
  // window.
  HWND gone = MakeHostWindow(100, 100);
  DestroyWindow(gone);
  Program p("/p " + std::to_string(reinterpret_cast<intptr_t>(gone)));
  std::optional<DWORD> code = p.WaitExit(kStartMs);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0u);
}

TEST_F(ProgramTest, ThreeRunInstances) {
  Program first("/s");
  // The first instance is recognised by its empty caption and must be up before the second starts,
  // since the order of starting decides which caption each one gets.
  HWND one = first.WaitWindow(kStartMs, "");
  ASSERT_TRUE(one);
  Program second("/S");
  HWND two = second.WaitWindow(kStartMs, kMarker);
  ASSERT_TRUE(two) << "the second instance takes the marker caption";
  EXPECT_EQ(TextOf(one), "");
  Program third("/s");
  std::optional<DWORD> code = third.WaitExit(kStartMs);
  ASSERT_TRUE(code) << "the third instance ends at once";
  EXPECT_EQ(*code, 0u);
  // The keys are posted to each window directly, because synthesized keyboard input would reach
  // only the window with the focus.
  PostMessageA(two, WM_KEYDOWN, 'A', 0);
  PostMessageA(one, WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(second.WaitExit(10000));
  EXPECT_TRUE(first.WaitExit(10000));
}

TEST_F(ProgramTest, RunCoversTheScreenWithASlideAndEndsOnInput) {
  // A long cycle, so that the screenshot shows the same slide throughout.
  WriteCycleTime("600");
  struct Ending {
    const char* name;
    void (*act)();
  } endings[] = {
      {"key", [] { PressKey('K'); }},
      {"click", [] { ClickAt(200, 200); }},
      {"move",
       [] {
         // The first move repeats the place where the pointer was parked before the start; the
         // second differs by a single pixel, which must be enough to end the run.
         MoveTo(300, 300);
         Serve(300);
         MoveTo(301, 300);
       }},
  };
  bool shot = false;
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    // Parks the pointer at one place before every start, so the click or move of the round before
    // leaves no difference behind.
    MoveTo(300, 300);
    Program p("/s");
    HWND w = p.WaitWindow(kStartMs, "");
    ASSERT_TRUE(w);
    Serve(1500);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_CAPTION);
    // The pixel checks run in the first round only; the later rounds test just the window and its
    // ending.
    if (!shot) {
      shot = true;
      Screen s = GrabScreen();
      SaveShot(s, "run");
      // The black strip of 15 twips at the top-left, a photograph over the rest, and the
      // caption's letters in its line 360 twips above the bottom.
      EXPECT_EQ(s.At(0, 0), 0x000000u);
      // Samples the middle half of the screen every 16 pixels. At 800 x 600 that is 25 x 19 = 475
      // points, of which more than 100 must not be black.
      int coloured = 0;
      for (int y = s.height / 4; y < s.height * 3 / 4; y += 16)
        for (int x = s.width / 4; x < s.width * 3 / 4; x += 16) coloured += s.At(x, y) != 0;
      EXPECT_GT(coloured, 100);
      // At 15 twips to the pixel, 360 twips are 24 pixels, and 8 more reach into the letters: row
      // 584 of 600. Along 160 pixels around the centre, a pixel counts as dark when its channels
      // sum to less than 120 of 765.
      int line = s.height - 24 + 8, dark = 0;
      for (int x = s.width / 2 - 80; x < s.width / 2 + 80; ++x) {
        uint32_t c = s.At(x, line);
        dark += ((c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF)) < 120;
      }
      EXPECT_GT(dark, 10) << "the black caption of slide 2";
      CURSORINFO cursor{};
      cursor.cbSize = sizeof cursor;
      if (GetCursorInfo(&cursor)) {
        EXPECT_FALSE(cursor.flags & CURSOR_SHOWING);
      }
    }
    e.act();
    std::optional<DWORD> code = p.WaitExit(10000);
    ASSERT_TRUE(code) << "still running";
    EXPECT_EQ(*code, 0u);
  }
}

TEST_F(ProgramTest, ConfigureShowsStoresClampedAndCloseStoresNothing) {
  WriteCycleTime("45");
  {
    Program p("/c");
    HWND dialog = p.WaitWindow(kStartMs, "TavrineSaver16");
    ASSERT_TRUE(dialog);
    Serve(1000);
    HWND field = ChildOfClass(dialog, "Edit"), ok = ChildOfClass(dialog, "Button");
    ASSERT_TRUE(field && ok);
    EXPECT_EQ(TextOf(field), "45");
    // Types a value above the limit: 1000 goes in and 900 must be stored, as text.
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1000"));
    SendMessageA(ok, BM_CLICK, 0, 0);
    std::optional<DWORD> code = p.WaitExit(10000);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    Stored s = ReadCycleTime();
    EXPECT_EQ(s.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(s.text, "900");
  }
  {
    // The first program object is gone by now, so this run can know 900 only from the registry.
    Program p("/c");
    HWND dialog = p.WaitWindow(kStartMs, "TavrineSaver16");
    ASSERT_TRUE(dialog);
    HWND field = ChildOfClass(dialog, "Edit");
    ASSERT_TRUE(field);
    EXPECT_EQ(TextOf(field), "900");
    // This edit is abandoned by closing the dialog, so the stored 900 must survive it.
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("77"));
    PostMessageA(dialog, WM_CLOSE, 0, 0);  // the close box
    std::optional<DWORD> code = p.WaitExit(10000);
    ASSERT_TRUE(code);
    EXPECT_EQ(ReadCycleTime().text, "900");
  }
}

TEST_F(ProgramTest, TheLinkHandsItsAddressToTheBrowser) {
  const char* session = std::getenv("LUMENFIELD_WINE_SESSION");
  ASSERT_TRUE(session);
  std::string log = WindowsPath(std::string(session) + "/browser.log");
  // A log left by an earlier run would otherwise pass for this click's address.
  DeleteFileA(log.c_str());
  Program p("/c");
  HWND dialog = p.WaitWindow(kStartMs, "TavrineSaver16");
  ASSERT_TRUE(dialog);
  HWND frame = ChildOfClass(dialog, "LumenfieldFrame");
  ASSERT_TRUE(frame);
  // Over the link label: 120, 750 twips into the frame.
  PostMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 55));
  // At 15 twips to the pixel, 30,55 is 450,825 twips, a little right of and below the label's
  // corner. Press and release at the same point make the click.
  PostMessageA(frame, WM_LBUTTONUP, 0, MAKELPARAM(30, 55));
  std::string address;
  // Waits up to 10 seconds for the browser's line. The file is opened anew each round because it
  // may not exist yet, in which case the address stays empty.
  for (int i = 0; i < 200 && address.empty(); ++i) {
    Serve(50);
    std::ifstream in(log);
    std::getline(in, address);
  }
  EXPECT_EQ(address, std::string("http://") + LUMENFIELD_MAKER_HOST + "/main/qev000.html");
  EXPECT_TRUE(p.Running()) << "the dialog stays open";
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  p.WaitExit(10000);
  EXPECT_FALSE(ReadCycleTime().present);
}

TEST_F(ProgramTest, FatalErrorsShowAMessageAndExitOne) {
  // One way to fail: store prepares the registry before the start, and the message must contain
  // the mentioned text.
  struct Case {
    const char* name;
    const char* arguments;
    void (*store)();
    const char* mentions;
  } cases[] = {
      {"preview without a handle", "/p", [] {}, "/P"},
      {"stored text that is no number", "/c", [] { WriteCycleTime("abc"); }, "abc"},
      {"stored value of another type", "/s", [] { WriteCycleTimeNumber(45); }, "REG_DWORD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before stored, so that each error has a single cause.
    RemoveCycleTime();
    c.store();
    // Taken after the case's own store, for comparison at the end: a fatal error must leave the
    // setting as it was.
    Stored before = ReadCycleTime();
    Program p(c.arguments);
    std::string message = DismissMessageBox(p);
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    std::optional<DWORD> code = p.WaitExit(10000);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 1u);
    Stored after = ReadCycleTime();
    EXPECT_EQ(after.present, before.present);
    EXPECT_EQ(after.type, before.type);
    EXPECT_EQ(after.text, before.text);
  }
}

TEST(VersionResource, HoldsTheProductsStrings) {
  std::string path = WindowsPath(LUMENFIELD_SCR);
  DWORD ignored = 0, size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::unique_ptr<char[]> data(new char[size]);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.get()));
  struct Entry {
    const char* name;
    const char* value;
  } entries[] = {{"CompanyName", "TavrineSavers"}, {"ProductName", "Lumenfield"},
                 {"InternalName", "lumenfield"},   {"OriginalFilename", "lumenfield.scr"},
                 {"FileVersion", "1.00.0001"},     {"ProductVersion", "1.00.0001"}};
  // The returned values point into the data buffer, which therefore has to outlive them. The query
  // must name the string block exactly, or the lookup fails.
  for (const Entry& e : entries) {
    char* value = nullptr;
    UINT length = 0;
    std::string query = std::string("\\StringFileInfo\\040904B0\\") + e.name;
    ASSERT_TRUE(
        VerQueryValueA(data.get(), query.c_str(), reinterpret_cast<void**>(&value), &length))
        << e.name;
    EXPECT_STREQ(value, e.value) << e.name;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(data.get(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u);

  // The name the screen-saver list shows, and the manifest.
  HMODULE scr = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(scr);
  char name[64] = {};
  LoadStringA(scr, 1, name, sizeof name);
  EXPECT_STREQ(name, "Lumenfield");
  HRSRC manifest = FindResourceA(scr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_TRUE(manifest);
  // The resource is not zero-terminated, so its length comes from SizeofResource. The string
  // copies it, since the memory is gone after FreeLibrary.
  std::string text(static_cast<const char*>(LockResource(LoadResource(scr, manifest))),
                   SizeofResource(scr, manifest));
  EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  FreeLibrary(scr);
}

}  // namespace
}  // namespace lumenfield::e2e
