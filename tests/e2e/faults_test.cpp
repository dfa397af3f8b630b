// Starts in a hostile environment: odd settings files and locks, a gate held by a stopped
// process, no display, Qt's options on the command line, outside values far too long, and
// many instances at once. Each row ends as it should within its time and leaves the settings
// file exactly as it should be, byte for byte.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_test.h"

namespace lumenfield::e2e {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::optional<std::string>>;

constexpr char kMarker[] = "TavrineSaver16/S";
constexpr char kStored45[] = "[Settings]\niCycleTime=45\n";

// Places in the dialog's client area, in pixels at 15 twips a pixel.
const QPoint kOkButton((4770 + 495 / 2) / 15, (1515 + 390 / 2) / 15);
// The frame with the maker's name, version and web address: the same on every run.
const QRect kIntroFrame(0, 0, 5505 / 15, 1215 / 15);

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What lies at a path, bytes and all.
std::string StateOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "absent";
  if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
  if (S_ISFIFO(st.st_mode)) return "named pipe";
  if (S_ISDIR(st.st_mode)) return "directory";
  return "file " + Bytes(path);
}

class Faults;

struct FaultRow {
  const char* name;
  // Lays out the settings file and what lies around it (the file holds 45 when this is null).
  std::function<void(Faults&)> prepare;
  // Starts the program and checks what it does.
  std::function<void(Faults&)> act;
  int limitMs;  // for the whole of act
  // What lies at the settings file's path afterwards; null: exactly what lay there before.
  std::function<std::string(Faults&)> after = nullptr;
};
void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class Faults : public ProgramTest, public ::testing::WithParamInterface<FaultRow> {
 public:
  void TearDown() override {
    if (holder_ > 0) {
      ::kill(holder_, SIGKILL);
      ::waitpid(holder_, nullptr, 0);
    }
    ProgramTest::TearDown();
  }

  const std::string& SettingsFile() const { return settingsFile_; }
  using ProgramTest::SaveShot;
  using ProgramTest::TempDir;

  // A process that closes the instances' gate and is stopped while it holds it.
  void HoldGateStopped() {
    std::string key = DisplayName();
    for (char& c : key)
      if (c == ':') c = '_';
    std::string gate = RuntimeDir() + "/lumenfield-" + key + ".gate";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    holder_ = ::fork();
    ASSERT_GE(holder_, 0);
    if (holder_ == 0) {
      int fd = ::open(gate.c_str(), O_RDWR | O_CREAT, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
      (void)!::write(ready[1], "x", 1);
      ::raise(SIGSTOP);
      _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
  }

  // The program stops with its message in a box that fits the screen, then ends with 1.
  void StopsWithABox(const std::vector<std::string>& args, const std::vector<std::string>& saying) {
    ProgramRun& run = Start(args);
    auto box = WaitForWindow(run, [](const WindowInfo&) { return true; });
    ASSERT_TRUE(box) << "no message box; stderr: " << run.Stderr();
    SaveShot(x().Grab(box->rect), "box");
    // On the screen with room to spare: no quoted value makes it wider or higher.
    EXPECT_TRUE(QRect(0, 0, kScreenWidth, kScreenHeight).contains(box->rect));
    EXPECT_LT(box->rect.width(), kScreenWidth * 3 / 4) << "box " << box->rect.width() << " wide";
    EXPECT_LT(box->rect.height(), kScreenHeight / 2) << "box " << box->rect.height() << " high";
    std::string err = run.Stderr();
    EXPECT_LT(err.size(), 1500u) << "a message quoting more than a screenful";
    for (const std::string& part : saying) EXPECT_NE(err.find(part), std::string::npos) << err;
    x().Focus(box->id);
    x().Key("Return");
    EXPECT_EQ(run.WaitExit(kEndMs), 1);
  }

  // Without a display: our own message on stderr, status 1, no window and no word of Qt's.
  void StopsBeforeQt(const std::vector<std::string>& args, std::optional<std::string> display,
                     const std::string& naming) {
    ProgramRun& run = Start(args, {{"DISPLAY", display}});
    EXPECT_EQ(run.WaitExit(kEndMs), 1);
    std::string err = run.Stderr();
    EXPECT_EQ(err.rfind("lumenfield: cannot open the display", 0), 0u) << err;
    EXPECT_NE(err.find(naming), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line only: " << err;
    EXPECT_TRUE(x().MappedWindowsOf(run.Pid()).empty());
  }

  // The full-screen slideshow comes up (marked or not) and keeps running, silently.
  void ShowsTheSlideshow(const std::vector<std::string>& args, bool marked = false) {
    ProgramRun& run = Start(args);
    auto window = WaitForSlideshow(run);
    ASSERT_TRUE(window) << run.Stderr();
    EXPECT_EQ(window->name == kMarker, marked) << window->name;
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(run.Stderr(), "");
  }

  std::optional<WindowInfo> WaitForDialog(ProgramRun& run) {
    auto dialog =
        WaitForWindow(run, [](const WindowInfo& w) { return w.name == "TavrineSaver16"; });
    if (dialog) x().Focus(dialog->id);
    return dialog;
  }

  // The dialog comes up; `typed` goes into the field and OK ends it with 0.
  void DialogOk(const std::string& typed) {
    ProgramRun& run = Start({"/c"});
    auto dialog = WaitForDialog(run);
    ASSERT_TRUE(dialog) << run.Stderr();
    x().KeyChord("Control_L", "a");
    x().Type(typed);
    x().MovePointer(dialog->rect.x() + kOkButton.x(), dialog->rect.y() + kOkButton.y());
    x().Click(1);
    EXPECT_EQ(run.WaitExit(kStartMs), 0);
    EXPECT_EQ(run.Stderr(), "");
  }

  // n instances of /s, started `apartMs` apart: exactly the first and the marked second stay.
  void ExactlyTwoStay(int n, int apartMs, const Env& env = {}) {
    std::vector<ProgramRun*> runs;
    for (int i = 0; i < n; ++i) {
      if (i > 0 && apartMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(apartMs));
      runs.push_back(&Start({"/s"}, env));
    }
    auto running = [&] {
      std::vector<ProgramRun*> still;
      for (ProgramRun* r : runs)
        if (r->Running()) still.push_back(r);
      return still;
    };
    WaitUntil([&] { return running().size() <= 2; }, kStartMs);
    std::vector<ProgramRun*> stayed = running();
    ASSERT_EQ(stayed.size(), 2u) << "instances still running";
    int marked = 0;
    for (ProgramRun* r : stayed) {
      auto window =
          WaitForWindow(*r, [](const WindowInfo& w) { return w.rect == QRect(0, 0, 1024, 768); });
      ASSERT_TRUE(window) << r->Stderr();
      marked += window->name == kMarker ? 1 : 0;
      EXPECT_EQ(r->Stderr(), "");
    }
    EXPECT_EQ(marked, 1);
    for (ProgramRun* r : runs) {
      if (r == stayed[0] || r == stayed[1]) continue;
      EXPECT_EQ(r->WaitExit(0), 0);
      EXPECT_EQ(r->Stderr(), "");
    }
  }

  // The dialog's frame as it shows on a run with these arguments.
  QImage IntroFrameOf(const std::vector<std::string>& args) {
    ProgramRun& run = Start(args);
    auto dialog = WaitForDialog(run);
    if (!dialog) return {};
    WaitUntil([] { return false; }, 300);  // painted
    QImage frame = x().Grab(kIntroFrame.translated(dialog->rect.topLeft()));
    x().RequestClose(dialog->id);
    run.WaitExit(kEndMs);
    return frame;
  }

 private:
  pid_t holder_ = -1;
};

TEST_P(Faults, EndAsTheyShouldInTimeAndLeaveTheSettingsFileAsItShouldBe) {
  const FaultRow& row = GetParam();
  if (row.prepare)
    row.prepare(*this);
  else
    WriteBytes(SettingsFile(), kStored45);
  const std::string before = StateOf(SettingsFile());
  auto started = std::chrono::steady_clock::now();
  row.act(*this);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - started)
                  .count();
  EXPECT_LE(took, row.limitMs) << "took " << took << " ms";
  EXPECT_EQ(StateOf(SettingsFile()), row.after ? row.after(*this) : before);
}

std::string Digits(size_t n) { return std::string(n, '7'); }

std::function<void(Faults&)> Stored(std::string bytes) {
  return [bytes](Faults& t) { WriteBytes(t.SettingsFile(), bytes); };
}

std::function<std::string(Faults&)> NowHolds(std::string bytes) {
  return [bytes](Faults&) { return "file " + bytes; };
}

const FaultRow kRows[] = {
    // --- the settings file ---
    {"SettingsFileIsANamedPipe",
     [](Faults& t) { ASSERT_EQ(::mkfifo(t.SettingsFile().c_str(), 0600), 0); },
     [](Faults& t) {
       t.StopsWithABox({"/s"}, {"named pipe", t.SettingsFile()});
     },
     8000},
    {"SettingsFileIsADirectory", [](Faults& t) { fs::create_directories(t.SettingsFile()); },
     [](Faults& t) {
       t.StopsWithABox({"/c"}, {"directory", t.SettingsFile()});
     },
     8000},
    {"SettingsFileIsADanglingLink",
     [](Faults& t) { fs::create_symlink(t.TempDir() + "/elsewhere.conf", t.SettingsFile()); },
     [](Faults& t) {
       t.DialogOk("50");
       EXPECT_EQ(Bytes(t.TempDir() + "/elsewhere.conf"), "[Settings]\niCycleTime=50\n");
     },
     8000},
    {"SettingsFileIsUtf16",
     Stored(std::string("\xFF\xFE[\0S\0e\0t\0t\0i\0n\0g\0s\0]\0\n\0i\0C\0y\0c\0l\0e\0T\0i\0m\0e\0="
                        "\0004\0005\0\n\0",
                        52)),
     [](Faults& t) {
       t.StopsWithABox({"/c"}, {"UTF-16", t.SettingsFile()});
     },
     8000},
    {"SettingsFileIsLatin1", Stored("[Other]\nname=Caf\xE9\n[Settings]\niCycleTime=45\n"),
     [](Faults& t) {
       t.StopsWithABox({"/c"}, {"not UTF-8", t.SettingsFile()});
     },
     8000},
    {"SettingsFileIsBinary", Stored(std::string("[Settings]\niCycleTime=45\n\0\x01\xFF\x02", 29)),
     [](Faults& t) {
       t.StopsWithABox({"/s"}, {"control character", t.SettingsFile()});
     },
     8000},
    {"SettingsFileIsHuge", Stored(std::string(kStored45) + ";" + std::string(4 << 20, 'x')),
     [](Faults& t) {
       t.StopsWithABox({"/s"}, {"too large", t.SettingsFile()});
     },
     8000},
    {"StoredValueOfAMillionDigits", Stored("[Settings]\niCycleTime=" + Digits(1000000) + "\n"),
     [](Faults& t) {
       t.StopsWithABox({"/s"}, {"\"" + Digits(40), "of its 1000000 bytes", t.SettingsFile()});
     },
     8000},
    {"KeyTwiceTheFirstIsReadAndSaved", Stored("[Settings]\niCycleTime=45\niCycleTime=abc\n"),
     [](Faults& t) { t.DialogOk("50"); }, 8000,
     NowHolds("[Settings]\niCycleTime=50\niCycleTime=abc\n")},
    {"SectionTwiceInOtherLettersTheFirstIsNamed",
     Stored("[settings]\niCycleTime=abc\n[Settings]\niCycleTime=45\n"),
     [](Faults& t) { t.StopsWithABox({"/s"}, {"\"abc\""}); }, 8000},
    {"ValueOfAnotherKindIsNamedAsItStands", Stored("[Settings]\niCycleTime=@Rect(1 2 3 4)\n"),
     [](Faults& t) { t.StopsWithABox({"/s"}, {"\"@Rect(1 2 3 4)\""}); }, 8000},
    {"ASaveKeepsEveryOtherByte",
     Stored("; mine\n[Other]\nname = Zo\xC3\xAB\n[Settings]\nx=1\niCycleTime = 45\r\n[Z]\n"),
     [](Faults& t) { t.DialogOk("50"); }, 8000,
     NowHolds("; mine\n[Other]\nname = Zo\xC3\xAB\n[Settings]\nx=1\niCycleTime = 50\r\n[Z]\n")},
    // --- its lock: a save that cannot have it in a second is passed over ---
    {"SettingsLockIsADirectory",
     [](Faults& t) {
       WriteBytes(t.SettingsFile(), kStored45);
       fs::create_directories(t.SettingsFile() + ".lock");
     },
     [](Faults& t) { t.DialogOk("50"); }, 8000},
    {"SettingsLockNamesAnotherHost",
     [](Faults& t) {
       WriteBytes(t.SettingsFile(), kStored45);
       WriteBytes(t.SettingsFile() + ".lock", "4242\nlumenfield\nanother-host\n");
     },
     [](Faults& t) { t.DialogOk("50"); }, 8000, NowHolds("[Settings]\niCycleTime=50\n")},
    // --- the instances' gate, held by a process that was stopped while it held it ---
    {"GateHeldByAStoppedProcess",
     [](Faults& t) {
       WriteBytes(t.SettingsFile(), kStored45);
       t.HoldGateStopped();
     },
     [](Faults& t) { t.ShowsTheSlideshow({"/s"}, true); }, 10000},
    // --- no display: every mode ---
    {"DisplayUnsetRun", nullptr,
     [](Faults& t) { t.StopsBeforeQt({"/s"}, std::nullopt, "DISPLAY is not set"); }, 5000},
    {"DisplayEmptyConfigure", nullptr,
     [](Faults& t) { t.StopsBeforeQt({"/c"}, "", "DISPLAY is empty"); }, 5000},
    {"DisplayWithoutServerPreview", nullptr,
     [](Faults& t) {
       t.StopsBeforeQt({"/p", "123"}, ":7931", "\":7931\"");
     },
     5000},
    {"DisplayWithoutServerConfigure", nullptr,
     [](Faults& t) { t.StopsBeforeQt({"/c"}, "localhost:7931.0", "\"localhost:7931.0\""); }, 5000},
    // --- Qt's options are the program's text like any other ---
    {"PlatformOptionRuns", nullptr,
     [](Faults& t) {
       t.ShowsTheSlideshow({"-platform", "bogus"});
     },
     10000},
    {"DisplayOptionRuns", nullptr,
     [](Faults& t) {
       t.ShowsTheSlideshow({"/s", "-display", ":999"});
     },
     10000},
    {"OffscreenOptionShows", nullptr,
     [](Faults& t) {
       t.ShowsTheSlideshow({"/s", "-platform", "offscreen"});
     },
     10000},
    {"StylesheetOptionReadsNothing", nullptr,
     [](Faults& t) {
       t.ShowsTheSlideshow({"-stylesheet", "/dev/zero"});
     },
     10000},
    {"ReverseOptionMirrorsNothing", nullptr,
     [](Faults& t) {
       QImage plain = t.IntroFrameOf({"/c"});
       QImage reversed = t.IntroFrameOf({"/c", "-reverse"});
       ASSERT_FALSE(plain.isNull());
       t.SaveShot(reversed, "reverse");
       EXPECT_TRUE(plain == reversed) << "the frame differs with -reverse";
     },
     15000},
    // --- outside values far too long for a message ---
    {"CommandLineOf40KB", nullptr,
     [](Faults& t) {
       t.StopsWithABox({"/p", std::string(40000, 'x')}, {"of its 40003 bytes"});
     },
     8000},
    // --- many instances: the first and one marked stay, the others end at once ---
    {"TwentyInstancesAtOnce", nullptr, [](Faults& t) { t.ExactlyTwoStay(20, 0); }, 20000},
    {"ThreeInstances50msApart", nullptr, [](Faults& t) { t.ExactlyTwoStay(3, 50); }, 15000},
    {"ThreeInstancesRuntimeDirMissing", nullptr,
     [](Faults& t) {
       t.ExactlyTwoStay(3, 50, {{"XDG_RUNTIME_DIR", t.TempDir() + "/no/such/dir"}});
     },
     15000},
    {"ThreeInstancesRuntimeDirIsAFile", nullptr,
     [](Faults& t) {
       WriteBytes(t.TempDir() + "/file", "");
       t.ExactlyTwoStay(3, 50, {{"XDG_RUNTIME_DIR", t.TempDir() + "/file"}});
     },
     15000},
    {"ThreeInstancesRuntimeDirOpenToOthers", nullptr,
     [](Faults& t) {
       fs::create_directories(t.TempDir() + "/shared");
       fs::permissions(t.TempDir() + "/shared", fs::perms::all);
       t.ExactlyTwoStay(3, 50, {{"XDG_RUNTIME_DIR", t.TempDir() + "/shared"}});
     },
     15000},
};

INSTANTIATE_TEST_SUITE_P(Hostile, Faults, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumenfield::e2e
