#include "settings_dialog/setuplum1.h"

#include <span>
#include <vector>

#include "assets/embedded.h"
#include "settings_dialog/dialog_rules.h"
#include "toolkit/error.h"
#include "toolkit/text.h"

namespace lumenfield {

namespace {

tk::Font SansSerif(double size, int weight, bool underline = false) {
  tk::Font f;
  f.name = "MS Sans Serif";
  f.size = size;
  f.weight = weight;
  f.underline = underline;
  return f;
}

constexpr int kRegular = 400;
constexpr int kBold = 700;

struct Rect {
  float left, top, width, height;
};

// The holders lie inside Pict1's area and are never shown; their size does not matter to
// the picture they hold.
constexpr std::array<Rect, assets::kIntroCount> kHolderRects = {{
    {60, 1350, 105, 225},
    {210, 1350, 105, 240},
    {375, 1365, 90, 195},
    {540, 1365, 90, 240},
    {675, 1365, 105, 195},
    {75, 1695, 90, 285},
    {225, 1710, 75, 285},
    {360, 1710, 105, 300},
    {510, 1725, 105, 270},
    {675, 1725, 90, 255},
}};

// A step of a handler that goes on past its failures: the step is abandoned where it failed
// and nothing is reported.
template <class Step>
void PassingOver(Step&& step) {
  try {
    step();
  } catch (const tk::RuntimeError&) {
  }
}

}  // namespace

setuplum1::setuplum1(Mainlum1& module) : tk::Form(module.Rt(), "setuplum1"), module_(module) {
  const tk::Font dialogFont = SansSerif(9.75, kRegular);
  SetBorder(tk::BorderStyle::FixedDialog);
  SetDesignSize(0, 0, 5640, 2355);
  SetDesignCaption(std::string(kDialogCaption));
  SetBackColor(tk::SystemColor(10));
  SetForeColor(0x00000080);
  SetFont(dialogFont);

  introFrame.SetTabIndex(0);
  introFrame.Move(15, 0, 5475, 1215);
  introFrame.SetCaption(std::string(kMakerName));
  introFrame.SetBackColor(tk::SystemColor(4));
  introFrame.SetFont(SansSerif(13.5, kBold));

  // The labels let the frame's and the dialog's backgrounds show behind their text.
  inlabel1.SetTabIndex(1);
  inlabel1.Move(120, 405, 2445, 330);
  inlabel1.SetCaption("Lumenfield_Ketho");
  inlabel1.SetTransparent(true);
  inlabel1.SetFont(SansSerif(12, kBold));

  qevurl.SetTabIndex(2);
  qevurl.Move(120, 750, 5025, 285);
  qevurl.SetCaption(MakerAddress(MakerHost()));
  qevurl.SetTransparent(true);
  qevurl.SetForeColor(0x00C00000);
  qevurl.SetFont(SansSerif(12, kBold, true));
  qevurl.onClick = [this] { qevurl_Click(); };

  inlabel0.SetTabIndex(3);
  inlabel0.Move(2040, 1590, 1530, 270);
  inlabel0.SetCaption("CycleTime(sec)");
  inlabel0.SetTransparent(true);
  inlabel0.SetAlignment(tk::Alignment::Center);
  inlabel0.SetFont(dialogFont);

  CycleTime.SetTabIndex(4);
  CycleTime.Move(3600, 1560, 555, 315);
  CycleTime.SetText("12");
  CycleTime.SetFont(dialogFont);

  cmdOk.SetTabIndex(5);
  cmdOk.Move(4770, 1515, 495, 390);
  cmdOk.SetCaption("OK");
  cmdOk.SetFont(SansSerif(9.75, kBold));
  cmdOk.onClick = [this] { cmdOk_Click(); };

  // Only carries the thumbnail number from one step of the timer handler to the next.
  inlabel4.SetTabIndex(6);
  inlabel4.Move(1455, 1485, 15, 15);
  inlabel4.SetCaption("Label4");
  inlabel4.SetTransparent(true);
  inlabel4.SetForeColor(tk::SystemColor(14));
  tk::Font narrow;
  narrow.name = "Arial Narrow";
  narrow.size = 8.25;
  inlabel4.SetFont(narrow);
  inlabel4.SetVisible(false);
  inlabel4.SetEnabled(false);

  // Tab moves between the field and the button only.
  Pict1.SetTabIndex(7);
  Pict1.SetTabStop(false);
  Pict1.Move(0, 1320, 1215, 945);
  Pict1.SetVisible(false);

  introTimer.SetInterval(3);
  introTimer.onTimer = [this] { introTimer_Timer(); };

  std::vector<std::span<const unsigned char>> jpegs;
  for (int k = 1; k <= assets::kIntroCount; ++k) jpegs.push_back(assets::IntroJpeg(k));
  std::vector<tk::PictureRef> thumbnails = tk::DecodeJpegs(jpegs);
  for (int k = 1; k <= assets::kIntroCount; ++k) {
    tk::Image& holder = introImg(k);
    const Rect& r = kHolderRects[static_cast<size_t>(k - 1)];
    holder.Move(r.left, r.top, r.width, r.height);
    holder.SetVisible(false);
    // Stretched first, so that the picture keeps the holder at its design rectangle.
    holder.SetStretch(true);
    holder.SetPicture(thumbnails[static_cast<size_t>(k - 1)]);
  }
}

void setuplum1::Form_Load() {
  const tk::AppInfo& app = module_.Rt().App();
  introFrame.SetCaption(FrameCaption(app.major, app.minor));
  CycleTime.SetText(tk::Str(module_.cycleSeconds));
  module_.LoadSettings();
}

void setuplum1::cmdOk_Click() {
  // A field text that is no number leaves the cycle time as loaded; the clamp, the store and
  // the unload still run, so the dialog always closes.
  PassingOver([&] { module_.cycleSeconds = tk::StrictToInt32(CycleTime.Text()); });
  PassingOver([&] { module_.cycleSeconds = ClampCycleSeconds(module_.cycleSeconds); });
  PassingOver([&] { module_.SaveSettings(); });
  PassingOver([&] { Unload(); });
}

void setuplum1::qevurl_Click() {
  // The caption is both what the user reads and what is opened.
  const std::string address = qevurl.Caption();
  module_.Rt().Os().ShellExecuteA(hWnd(), "open", address.c_str(), nullptr, nullptr, tk::kSwShow);
}

void setuplum1::introTimer_Timer() {
  introTimer.SetInterval(kThumbnailMillis);
  Pict1.SetVisible(false);
  tk::RandomSource& random = module_.Rt().Random();
  random.Randomize();
  int32_t k = ThumbnailNumber(random.Rnd());
  inlabel4.SetCaption(tk::Str(k));
  double shown = tk::Val(inlabel4.Caption());
  for (int n = 1; n <= assets::kIntroCount; ++n) {
    if (shown == n) {
      Pict1.SetPicture(introImg(n).Picture());
      break;
    }
  }
  Pict1.SetVisible(true);
}

}  // namespace lumenfield
