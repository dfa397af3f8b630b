#pragma once
// The start-up module: the process-wide values, the start-up procedure, the command line,
// the single-instance guard, the preview embedding and the stored cycle time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/form.h"
#include "toolkit/runtime.h"

namespace lumenfield {

// saverMode values.
constexpr int32_t kConfigure = 0;
constexpr int32_t kRun = 1;
constexpr int32_t kPreview = 2;

// The Settings entry.
inline constexpr std::string_view kAppName = "TavrineSaver16";
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kCycleTimeKey = "iCycleTime";
inline constexpr std::string_view kDefaultCycleTime = "30";
// Bounds of the cycle time that the dialog's OK stores, in seconds.
constexpr int32_t kMinCycleSeconds = 2;
constexpr int32_t kMaxCycleSeconds = 900;

// Captions by which windows are found.
inline constexpr std::string_view kMarkerCaption = "TavrineSaver16/S";
inline constexpr std::string_view kPreviewCaption = "Preview";

// The arguments with the spaces at both ends removed, then upper-cased.
std::string NormaliseCommandLine(std::string_view arguments);
// The mode that a normalised command line selects (only its first two characters count).
int32_t SelectMode(std::string_view normalised);
// The Settings entry in words for a message, without its place.
std::string SettingsEntryName();
// The value of the run of decimal digits at the end of the text, after trimming its spaces.
// Throws tk::RuntimeError when the text does not end in a digit or the value does not fit.
int32_t ParseTrailingNumber(std::string text);

enum class InstanceOutcome { Continue, EndProcess, TakeMarker };
// What a Run instance does: continue unmarked when it is the first; else end when a window
// with the marker caption exists, or take the marker caption.
InstanceOutcome DecideInstance(bool previousInstance, bool markerWindowFound);

class Mainlum1 {
 public:
  using WindowFactory = std::function<std::unique_ptr<tk::Form>(Mainlum1&)>;
  Mainlum1(tk::Runtime& rt, WindowFactory makeSlideshow, WindowFactory makeDialog);
  ~Mainlum1();

  // Process-wide values.
  int32_t saverMode = 0;
  int32_t cycleSeconds = 0;
  int32_t cycleMillis = 0;

  // The start-up procedure; runs once, first of all.
  void Main();
  void EnsureSingleInstance();
  // Settings entry <-> cycleSeconds. LoadSettings throws when the stored text is no number.
  void LoadSettings();
  void SaveSettings();
  // The Settings entry in words for a message: which value, where it is kept.
  std::string SettingsEntryText() const;

  // The single global instances of the two windows, made on first reference.
  tk::Form& Codelum1();
  tk::Form& Setuplum1();

  tk::Runtime& Rt() const { return rt_; }

 private:
  void RunPreview(const std::string& normalised);

  tk::Runtime& rt_;
  WindowFactory makeSlideshow_;
  WindowFactory makeDialog_;
  std::unique_ptr<tk::Form> codelum1_;
  std::unique_ptr<tk::Form> setuplum1_;
};

}  // namespace lumenfield
