// The Windows services on their own: arguments, registry store, instance mutex, OS calls.
#include <gtest/gtest.h>
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>

#include "toolkit/error.h"
#include "toolkit/win32/command_line.h"
#include "toolkit/win32/instance_mutex.h"
#include "toolkit/win32/registry_store.h"
#include "toolkit/win32/win32_os.h"

namespace {

using tk::win32::ArgumentsOf;

// The arguments begin right after the program name and keep every blank and tab that follows it. A
// quoted name ends at its closing quote, so a switch directly behind the quote needs no blank
// before it. With no closing quote the name runs to the end, which leaves no arguments at all.
TEST(Arguments, AreTheCommandLineLessTheProgramName) {
  struct Case {
    const char* commandLine;
    const char* arguments;
  } cases[] = {
      {"lumenfield.scr /s", " /s"},
      {"\"C:\\Program Files\\lumenfield.scr\" /p 123", " /p 123"},
      {"\"C:\\a b\\lumenfield.scr\"/c", "/c"},
      {"lumenfield.scr\t/c", "\t/c"},          // the tab stays: it selects Run
      {"lumenfield.scr   /s   ", "   /s   "},  // repeated blanks as given
      {"lumenfield.scr", ""},
      {"\"lumenfield.scr\"", ""},
      {"\"unclosed /s", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ArgumentsOf(c.commandLine), c.arguments) << c.commandLine;
}

// A key of the test's own under HKEY_CURRENT_USER, removed afterwards.
class Registry : public ::testing::Test {
 protected:
  // Put and TypeStored spell this path out in full, so a change here must be made in both as well.
  static constexpr const char* kRoot = "Software\\LumenfieldTests";
  // Deletes the key with all below it, so that the next test starts with none. The result is
  // ignored, since a test may have written nothing.
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kRoot); }
  // Writes the value past the store, with a type and byte count of the test's choosing. A failed
  // ASSERT_EQ leaves only this helper; the calling test goes on.
  void Put(DWORD type, const void* data, DWORD bytes) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\LumenfieldTests\\App\\Settings", 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "iCycleTime", 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
  }
  // Asks for the type alone, passing no buffer. If the value can't be read the result stays 0,
  // which differs from REG_SZ.
  DWORD TypeStored() {
    DWORD type = 0;
    RegGetValueA(HKEY_CURRENT_USER, "Software\\LumenfieldTests\\App\\Settings", "iCycleTime",
                 RRF_RT_ANY, &type, nullptr, nullptr);
    return type;
  }
  tk::win32::RegistryStore store{kRoot};
};

TEST_F(Registry, AbsentGivesTheDefaultAndWritesNothing) {
  EXPECT_EQ(store.GetSetting("App", "Settings", "iCycleTime", "30"), "30");
  HKEY key;
  // Even the root key must be missing, so neither building the store nor reading from it may
  // create one.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, SavesTextAndReadsItBack) {
  store.SaveSetting("App", "Settings", "iCycleTime", "900");
  EXPECT_EQ(TypeStored(), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(store.GetSetting("App", "Settings", "iCycleTime", "30"), "900");
  store.SaveSetting("App", "Settings", "iCycleTime", "-5");
  EXPECT_EQ(store.GetSetting("App", "Settings", "iCycleTime", "30"), "-5");
  // A stored empty text counts as present: it comes back empty and not as the default 30.
  store.SaveSetting("App", "Settings", "iCycleTime", "");
  EXPECT_EQ(store.GetSetting("App", "Settings", "iCycleTime", "30"), "");
}

TEST_F(Registry, TextWithoutItsFinalZeroReadsWhole) {
  // The count of 2 covers the digits 4 and 5 but not the literal's final zero.
  Put(REG_SZ, "45", 2);
  EXPECT_EQ(store.GetSetting("App", "Settings", "iCycleTime", "30"), "45");
}

TEST_F(Registry, AnotherTypeIsAnErrorNamingKeyAndType) {
  DWORD number = 45;
  // The number equals a valid setting, yet it must be refused for its type and not converted to
  // "45".
  Put(REG_DWORD, &number, sizeof number);
  // Caught by hand, because the message is checked as well as the type of the error.
  try {
    store.GetSetting("App", "Settings", "iCycleTime", "30");
    FAIL() << "no error";
  } catch (const tk::RuntimeError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("HKEY_CURRENT_USER\\Software\\LumenfieldTests\\App\\Settings"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("iCycleTime"), std::string::npos) << m;
    EXPECT_NE(m.find("REG_DWORD"), std::string::npos) << m;
  }
  // Replaces the number under the same name. This time the count includes the zero, so only the
  // type differs from a plain text.
  Put(REG_EXPAND_SZ, "45", 3);
  EXPECT_THROW(store.GetSetting("App", "Settings", "iCycleTime", "30"), tk::RuntimeError);
}

TEST(InstanceMutex, TheFirstHolderIsTheFirstInstanceUntilAllLetGo) {
  // The process id keeps test runs going on at the same time from seeing each other's mutex.
  std::string name = "LumenfieldTest." + std::to_string(GetCurrentProcessId());
  {
    // Both objects live until the end of the block, so the second finds the name taken. Once both
    // are gone, the same name must count as new.
    tk::win32::InstanceMutex first(name);
    EXPECT_FALSE(first.PreviousInstance());
    tk::win32::InstanceMutex second(name);
    EXPECT_TRUE(second.PreviousInstance());
  }
  tk::win32::InstanceMutex again(name);
  EXPECT_FALSE(again.PreviousInstance());
}

TEST(ShellGuard, LetsOnlyWebAddressesThrough) {
  struct Case {
    const char* file;
    bool web;
  } cases[] = {
      {"http://tavrine.example/main/qev000.html", true},
      {"HTTPS://tavrine.example/", true},
      {"http://", false},
      {"http:///etc", false},
      {"file:///C:/windows/system32/calc.exe", false},
      {"C:\\windows\\system32\\calc.exe", false},
      {"calc", false},
      {"http://a.example/\" & calc", false},
      {"http://a.example/ x", false},
      {"http://a.example/\tx", false},
      {"mailto:a@b.example", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::win32::IsWebAddress(c.file), c.web) << c.file;
  EXPECT_FALSE(tk::win32::IsWebAddress(nullptr));
}

TEST(ShellGuard, RefusesWithoutRunningAnything) {
  tk::win32::Win32Os os;
  EXPECT_EQ(os.ShellExecuteA(0, "open", "C:\\windows\\system32\\notepad.exe", nullptr, nullptr, 5),
            SE_ERR_FNF);
  // The address is one IsWebAddress accepts, so here the verb "print" decides the result.
  EXPECT_EQ(os.ShellExecuteA(0, "print", "http://tavrine.example/", nullptr, nullptr, 5),
            SE_ERR_NOASSOC);
  EXPECT_EQ(os.ShellExecuteA(0, "open", nullptr, nullptr, nullptr, 5), SE_ERR_FNF);
}

// A plain window of the test's own, destroyed with the object.
struct TestWindow {
  // WS_VISIBLE is in neither style used here, so the window stays hidden until a test shows it.
  explicit TestWindow(DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr) {
    hwnd = CreateWindowExA(0, "STATIC", "test", style, 10, 10, 200, 100, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  ~TestWindow() {
    // Windows destroys children along with their parent, so the window may already be gone.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  // Window handles carry only 32 significant bits, even in a 64-bit process, so the cast loses
  // nothing.
  int32_t handle() const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd)); }
  HWND hwnd;
};

TEST(WindowCalls, StyleOwnerParentAndPlace) {
  tk::win32::Win32Os os;
  TestWindow host, self(WS_POPUP);
  ASSERT_TRUE(host.hwnd && self.hwnd);
  // IsWindowVisible at the end also requires the parent to be visible, so the host is shown first.
  ShowWindow(host.hwnd, SW_SHOWNOACTIVATE);
  int32_t style = os.GetWindowLongA(self.handle(), tk::kGwlStyle);
  EXPECT_EQ(style, static_cast<int32_t>(GetWindowLongA(self.hwnd, GWL_STYLE)));
  // The child style goes in before SetParent, the order Windows asks for when a popup becomes a
  // child.
  os.SetWindowLongA(self.handle(), tk::kGwlStyle, style | tk::kWsChild);
  os.SetParent(self.handle(), host.handle());
  os.SetWindowLongA(self.handle(), tk::kGwlHwndParent, host.handle());
  EXPECT_EQ(GetAncestor(self.hwnd, GA_PARENT), host.hwnd);
  EXPECT_EQ(os.GetWindowLongA(self.handle(), tk::kGwlHwndParent), host.handle());
  // A popup style without border or caption makes the client area as large as the window, hence
  // exactly 150 by 70 below.
  os.SetWindowPos(self.handle(), 0, 0, 0, 150, 70,
                  tk::kSwpNoZOrder | tk::kSwpNoActivate | tk::kSwpShowWindow);
  tk::RECT32 r;
  EXPECT_TRUE(os.GetClientRect(self.handle(), r));
  EXPECT_EQ(r.right, 150);
  EXPECT_EQ(r.bottom, 70);
  EXPECT_TRUE(IsWindowVisible(self.hwnd));
}

TEST(WindowCalls, AHandleThatNamesNoWindowFailsQuietly) {
  tk::win32::Win32Os os;
  int32_t none;
  {
    // The window is destroyed at the end of the block, leaving a handle value that was real a
    // moment ago.
    TestWindow gone;
    none = gone.handle();
  }
  // Distinct values show whether the failed call wrote to the rectangle: right must still be 3.
  tk::RECT32 r{1, 2, 3, 4};
  EXPECT_FALSE(os.GetClientRect(none, r));
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(os.GetWindowLongA(none, tk::kGwlStyle), 0);
  EXPECT_EQ(os.SetParent(none, 0), 0);
  EXPECT_FALSE(os.SetWindowPos(none, 0, 0, 0, 10, 10, tk::kSwpNoZOrder));
}

TEST(WindowCalls, FindsATopLevelWindowByCaption) {
  tk::win32::Win32Os os;
  std::string caption = "LumenfieldTest " + std::to_string(GetCurrentProcessId());
  // Nothing bears this caption yet, so the later match can only be the window made here. It is
  // found although it is never shown.
  EXPECT_EQ(os.FindWindowA(nullptr, caption.c_str()), 0);
  TestWindow w;
  SetWindowTextA(w.hwnd, caption.c_str());
  EXPECT_EQ(os.FindWindowA(nullptr, caption.c_str()), w.handle());
}

}  // namespace
