/*
 * Reads the stored cycle time, turns the command line into a mode and brings up the window for it.
 * Main fixes the order: settings come first, so an unreadable value stops every mode before a
 * window exists. The windows are made by the factories on first use, owned here, and given this
 * module, through which the slideshow reads the mode and the cycle time.
 */
#include "startup/Mainlum1.h"

#include "toolkit/error.h"
#include "toolkit/text.h"

namespace lumenfield {

std::string NormaliseCommandLine(std::string_view arguments) {
  return tk::UCase(tk::TrimSpaces(arguments));
}

int32_t SelectMode(std::string_view normalised) {
  // Mid counts from 1. The comparisons are with capitals, so the text must have been normalised:
  // "/P 123" and "/P123" both select Preview, "/p" would run.
  std::string sw = tk::Mid(normalised, 1, 2);
  if (sw == "/C") return kConfigure;
  if (sw.empty()) return kRun;
  if (sw == "/S") return kRun;
  if (sw == "/P") return kPreview;
  return kRun;
}

int32_t ParseTrailingNumber(std::string text) {
  std::string t = tk::TrimSpaces(text);
  int16_t n = tk::Len16(t);
  int16_t i = n;
  // Walks back to the last character that is no digit. "/P 123" stops at i = 3, the space, and the
  // tail from 4 is "123"; "/P 12X" stops at the X and leaves an empty tail, which the conversion
  // refuses. A minus sign is not part of the tail.
  for (; i >= 1; --i) {
    char c = t[static_cast<size_t>(i) - 1];
    if (c < '0' || c > '9') break;
  }
  std::string tail = tk::Mid(t, i + 1);
  return tk::StrictToInt32(tail);
}

InstanceOutcome DecideInstance(bool previousInstance, bool markerWindowFound) {
  if (!previousInstance) return InstanceOutcome::Continue;
  return markerWindowFound ? InstanceOutcome::EndProcess : InstanceOutcome::TakeMarker;
}

Mainlum1::Mainlum1(tk::Runtime& rt, WindowFactory makeSlideshow, WindowFactory makeDialog)
    : rt_(rt), makeSlideshow_(std::move(makeSlideshow)), makeDialog_(std::move(makeDialog)) {}

Mainlum1::~Mainlum1() = default;

tk::Form& Mainlum1::Codelum1() {
  if (!codelum1_) codelum1_ = makeSlideshow_(*this);
  return *codelum1_;
}

tk::Form& Mainlum1::Setuplum1() {
  if (!setuplum1_) setuplum1_ = makeDialog_(*this);
  return *setuplum1_;
}

void Mainlum1::Main() {
  rt_.Random().Randomize();
  LoadSettings();
  std::string normalised = NormaliseCommandLine(rt_.CommandLine());
  // Set before any window is made, because the slideshow's tick and input handlers read it.
  saverMode = SelectMode(normalised);
  switch (saverMode) {
    case kConfigure:
      Setuplum1().Show();
      break;
    case kRun:
      // Comes before Show, so that a surplus instance ends without showing a slideshow and the
      // marker is on the window before it appears.
      EnsureSingleInstance();
      Codelum1().Show();
      // The counterpart is in the slideshow's unload, which passes -1 in Run only.
      rt_.Os().ShowCursor(0);
      break;
    case kPreview:
      RunPreview(normalised);
      break;
  }
}

void Mainlum1::RunPreview(const std::string& normalised) {
  int32_t preview;
  try {
    preview = ParseTrailingNumber(normalised);
  } catch (const tk::RuntimeError& e) {
    throw tk::RuntimeError("The preview needs the handle of its host window: the command line " +
                           tk::Quote(normalised) + " does not end in it (" + e.what() + ").");
  }
  tk::OsCalls& os = rt_.Os();
  tk::RECT32 client;
  os.GetClientRect(preview, client);
  tk::Form& show = Codelum1();
  show.Load();
  show.SetCaption(std::string(kPreviewCaption));
  int32_t self = show.hWnd();
  int32_t style = os.GetWindowLongA(self, tk::kGwlStyle);
  // The child style is added to the existing bits before SetParent, which does not set it itself.
  os.SetWindowLongA(self, tk::kGwlStyle, style | tk::kWsChild);
  os.SetParent(self, preview);
  os.SetWindowLongA(self, tk::kGwlHwndParent, preview);
  // A client rectangle starts at 0, 0, so right and bottom are the host's width and height. The
  // flags keep the stacking order and the focus as they are.
  os.SetWindowPos(self, 0, 0, 0, client.right, client.bottom,
                  tk::kSwpNoZOrder | tk::kSwpNoActivate | tk::kSwpShowWindow);
}

void Mainlum1::EnsureSingleInstance() {
  if (!rt_.App().prevInstance) return;
  std::string marker(kMarkerCaption);
  // With three instances, the first stays unmarked, the second finds no marker and takes it, and
  // the third finds the second's window and ends.
  bool found = rt_.Os().FindWindowA(nullptr, marker.c_str()) != 0;
  switch (DecideInstance(true, found)) {
    case InstanceOutcome::EndProcess:
      rt_.EndNow(0);
    case InstanceOutcome::TakeMarker:
      Codelum1().SetCaption(marker);
      break;
    case InstanceOutcome::Continue:
      break;
  }
}

void Mainlum1::LoadSettings() {
  std::string text;
  try {
    text = rt_.Settings().GetSetting(kAppName, kSettingsSection, kCycleTimeKey, kDefaultCycleTime);
  } catch (const tk::RuntimeError& e) {
    // The store's words name its file: the entry is said without its place.
    throw tk::RuntimeError("The stored cycle time (" + SettingsEntryName() +
                           ") cannot be read: " + e.what() +
                           ". The program leaves the file as it is; move it away to go back to "
                           "the default of " +
                           std::string(kDefaultCycleTime) + " seconds.");
  }
  // Only the form and the 32-bit range are checked: a stored 1000 is accepted although the dialog
  // stores at most 900. On a throw cycleSeconds keeps its earlier value.
  auto value = tk::TryStrictToInt32(text);
  if (!value)
    throw tk::RuntimeError(
        "The stored cycle time " + tk::Quote(text) +
        " is not a whole number of seconds from -2147483648 to 2147483647. It is " +
        SettingsEntryText() + ". Correct it or remove it to go back to the default of " +
        std::string(kDefaultCycleTime) + " seconds.");
  cycleSeconds = *value;
}

std::string SettingsEntryName() {
  return "the value " + std::string(kCycleTimeKey) + " in section " +
         std::string(kSettingsSection) + " of " + std::string(kAppName);
}

std::string Mainlum1::SettingsEntryText() const {
  return SettingsEntryName() + ", kept in " + rt_.Settings().Where(kAppName);
}

void Mainlum1::SaveSettings() {
  // Writes cycleSeconds without a bounds check, so it must be in range beforehand.
  rt_.Settings().SaveSetting(kAppName, kSettingsSection, kCycleTimeKey, tk::Str(cycleSeconds));
}

}  // namespace lumenfield
