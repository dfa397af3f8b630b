/*
 * Gives a test its own X display and a temporary directory for settings, runtime files, a stub
 * xdg-open and the stderr of its runs. SetUp makes the directories, then the server, then the
 * session connected to it; Start launches the program against them, and the waiting helpers poll
 * until a condition holds or the time is up. TearDown ends the runs first, then the session, the
 * server and the files, so nothing loses what it still depends on.
 */
#include "tests/e2e/program_test.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace lumenfield::e2e {

namespace fs = std::filesystem;

void ProgramTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "lumenfield-e2e-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place. On failure temp_ stays empty, which
  // TearDown checks before it removes anything.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  temp_ = pattern;
  fs::create_directories(temp_ + "/config");
  fs::create_directories(temp_ + "/runtime");
  // The XDG rules want this directory open to its owner alone, and Qt warns on stderr about other
  // modes, where tests expect silence.
  fs::permissions(temp_ + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
  stubDir_ = temp_ + "/bin";
  fs::create_directories(stubDir_);
  settingsFile_ = temp_ + "/config/TavrineSaver16.conf";
  urlRecord_ = temp_ + "/opened-urls";
  // The desktop's URL opener, replaced by one that only notes what it was given.
  std::string opener = stubDir_ + "/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << urlRecord_ << "'\n";
  fs::permissions(opener, fs::perms::owner_all);

  xvfb_ = std::make_unique<XvfbServer>(kScreenWidth, kScreenHeight);
  x_ = std::make_unique<XSession>(xvfb_->DisplayName());
}

void ProgramTest::TearDown() {
  runs_.clear();  // kills what still runs
  x_.reset();
  xvfb_.reset();
  std::error_code ignored;
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

ProgramRun& ProgramTest::Start(const std::vector<std::string>& args) { return Start(args, {}); }

ProgramRun& ProgramTest::Start(const std::vector<std::string>& args,
                               const std::map<std::string, std::optional<std::string>>& extraEnv) {
  // The stub's directory comes first, so it is found before an installed xdg-open.
  std::string path = std::string(stubDir_) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  std::map<std::string, std::optional<std::string>> env{
      {"DISPLAY", xvfb_->DisplayName()},
      {"XDG_CONFIG_HOME", temp_ + "/config"},
      {"XDG_RUNTIME_DIR", temp_ + "/runtime"},
      {"PATH", path},
      {"QT_QPA_PLATFORM", "xcb"},
      // No desktop: Qt then opens web addresses with xdg-open from PATH.
      {"XDG_CURRENT_DESKTOP", std::nullopt},
      {"DESKTOP_SESSION", std::nullopt},
      {"KDE_FULL_SESSION", std::nullopt},
      {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
      {"BROWSER", std::nullopt},
      {"DEFAULT_BROWSER", std::nullopt},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"QT_LOGGING_RULES", std::nullopt},
  };
  // Applied last, so a test's value wins over the defaults above; a null is kept in the map and
  // makes ProgramRun erase the variable.
  for (const auto& [name, value] : extraEnv) env[name] = value;
  // Numbered by position, stderr-0 for the first run, so several instances in one test don't
  // overwrite each other's output.
  std::string err = temp_ + "/stderr-" + std::to_string(runs_.size());
  // Held by pointer, so a reference returned earlier stays valid when a further Start makes the
  // vector grow.
  runs_.push_back(std::make_unique<ProgramRun>(LUMENFIELD_PROGRAM, args, env, err));
  return *runs_.back();
}

void ProgramTest::StoreCycleTime(const std::string& text) {
  std::ofstream(settingsFile_) << "[Settings]\niCycleTime=" << text << "\n";
}

std::optional<std::string> ProgramTest::StoredCycleTime() {
  std::ifstream in(settingsFile_);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') inSection = line == "[Settings]";
    // 11 is the length of "iCycleTime=". An entry with nothing after the sign gives an empty
    // string, not null.
    if (inSection && line.rfind("iCycleTime=", 0) == 0) return line.substr(11);
  }
  return std::nullopt;
}

std::string ProgramTest::OpenedUrls() {
  std::ifstream in(urlRecord_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ProgramTest::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Tested before the deadline, so the condition runs at least once, even with a timeout of 0.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<WindowInfo> ProgramTest::WaitForWindow(
    ProgramRun& run, const std::function<bool(const WindowInfo&)>& condition, int timeoutMs) {
  std::optional<WindowInfo> found;
  WaitUntil(
      [&] {
        for (auto& w : x().MappedWindowsOf(run.Pid()))
          if (condition(w)) {
            found = w;
            return true;
          }
        // An ended run will map no more windows, so waiting stops early; found is then still
        // empty, and that, not WaitUntil's result, tells the caller.
        return !run.Running();
      },
      timeoutMs);
  return found;
}

std::optional<WindowInfo> ProgramTest::WaitForSlideshow(ProgramRun& run) {
  QRect screen(0, 0, kScreenWidth, kScreenHeight);
  auto window = WaitForWindow(run, [&](const WindowInfo& w) { return w.rect == screen; });
  if (!window) return window;
  // Shown once the picture is painted: the middle of the screen is no longer black.
  bool painted = WaitUntil(
      [&] {
        return x().Grab(QRect(kScreenWidth / 2, kScreenHeight / 2, 1, 1)).pixel(0, 0) !=
               qRgb(0, 0, 0);
      },
      kStartMs);
  return painted ? window : std::nullopt;
}

void ProgramTest::SaveShot(const QImage& image, const std::string& what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Names of parameterised tests contain slashes, which would read as directories:
  // "Input/RunModeEnds" becomes "Input_RunModeEnds".
  for (char& c : name)
    if (c == '/') c = '_';
  fs::create_directories(LUMENFIELD_SHOT_DIR);
  image.save(
      QString::fromStdString(std::string(LUMENFIELD_SHOT_DIR) + "/" + name + "-" + what + ".png"));
}

}  // namespace lumenfield::e2e
