/*
 * Checks the dialog's design values, meaning the state its constructor leaves before loading
 * changes any of them. The fixture builds its own setuplum1 on the harness's module and never
 * calls Start, so no stored value, version number or timer tick has reached the controls. The
 * tests go from the window and its control order to places, colours and fonts, then to keyboard
 * focus, and end by comparing the thumbnail holders' pixels with freshly decoded pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "settings_dialog/dialog_rules.h"
#include "settings_dialog/setuplum1.h"
#include "tests/support/harness.h"

namespace lumenfield {
namespace {

using testing::Harness;

// Fields not set here keep the defaults of tk::Font, and the comparisons cover them as far as its
// equality does.
tk::Font Sans(double size, int weight, bool underline = false) {
  tk::Font f;
  f.name = "MS Sans Serif";
  f.size = size;
  f.weight = weight;
  f.underline = underline;
  return f;
}

struct Rect {
  float left, top, width, height;
};

// Floats are compared exactly, which works because the design places are whole numbers. The trace
// names the control, as the failing line is the same for all of them.
void ExpectRect(const tk::Control& c, Rect r) {
  SCOPED_TRACE(c.Name());
  EXPECT_EQ(c.Left(), r.left);
  EXPECT_EQ(c.Top(), r.top);
  EXPECT_EQ(c.Width(), r.width);
  EXPECT_EQ(c.Height(), r.height);
}

// The dialog as created, before its load handler replaces any design value.
struct DialogDesign : ::testing::Test {
  tk::headless::Desktop desktop;
  Harness h{desktop, "/c"};
  // Declared after h because it needs the module, and so destroyed before it.
  setuplum1 d{h.module()};
};

TEST_F(DialogDesign, WindowHasItsCaptionSizeColoursAndFont) {
  // Guards the premise of the whole fixture: a loaded dialog would show run-time values instead.
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_EQ(d.Caption(), "TavrineSaver16");
  EXPECT_EQ(d.Width(), 5640);
  EXPECT_EQ(d.Height(), 2355);
  // A set high bit marks a system colour, with its index in the low byte. Other colours are
  // 0x00BBGGRR, so 0x00000080 is a dark red.
  EXPECT_EQ(d.BackColor(), 0x8000000Au);
  EXPECT_EQ(d.ForeColor(), 0x00000080u);
  EXPECT_EQ(d.GetFont(), Sans(9.75, 400));
  EXPECT_EQ(d.Border(), tk::BorderStyle::FixedDialog);
}

TEST_F(DialogDesign, ControlsComeInTabOrderWithTheirContainers) {
  std::vector<std::string> names;
  for (tk::Control* c : d.AllControls()) names.push_back(c->Name());
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "introFrame", "inlabel1", "qevurl", "inlabel0", "CycleTime", "cmdOk", "inlabel4",
                "Pict1", "introTimer", "introImg1", "introImg2", "introImg3", "introImg4",
                "introImg5", "introImg6", "introImg7", "introImg8", "introImg9", "introImg10"}));
  for (tk::Control* c : d.AllControls()) {
    SCOPED_TRACE(c->Name());
    // Only these two labels sit inside the frame; the remaining controls, hidden ones included,
    // belong to the dialog itself.
    bool inFrame = c == &d.inlabel1 || c == &d.qevurl;
    EXPECT_EQ(&c->Parent(), inFrame ? static_cast<tk::Container*>(&d.introFrame)
                                    : static_cast<tk::Container*>(&d));
  }
  // Listed in the order of their tab indexes, 0 to 7. The timer and the ten holders have -1, so
  // they take no place in the order.
  const tk::Control* tabbed[] = {&d.introFrame, &d.inlabel1, &d.qevurl,   &d.inlabel0,
                                 &d.CycleTime,  &d.cmdOk,    &d.inlabel4, &d.Pict1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(tabbed[i]->TabIndex(), i) << tabbed[i]->Name();
  EXPECT_EQ(d.introTimer.TabIndex(), -1);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(d.introImg(k).TabIndex(), -1);
}

TEST_F(DialogDesign, FrameAndLabelsHaveTheirPlacesTextsColoursAndFonts) {
  ExpectRect(d.introFrame, {15, 0, 5475, 1215});
  // The bare name; loading replaces it with one that includes the version, such as
  // "TavrineSavers1.0".
  EXPECT_EQ(d.introFrame.Caption(), "TavrineSavers");
  EXPECT_EQ(d.introFrame.BackColor(), 0x80000004u);
  EXPECT_EQ(d.introFrame.GetFont(), Sans(13.5, 700));

  ExpectRect(d.inlabel1, {120, 405, 2445, 330});
  EXPECT_EQ(d.inlabel1.Caption(), "Lumenfield_Ketho");
  EXPECT_EQ(d.inlabel1.GetFont(), Sans(12, 700));

  ExpectRect(d.qevurl, {120, 750, 5025, 285});
  EXPECT_EQ(d.qevurl.Caption(), MakerAddress(MakerHost()));
  EXPECT_EQ(d.qevurl.ForeColor(), 0x00C00000u);
  EXPECT_EQ(d.qevurl.GetFont(), Sans(12, 700, true));

  ExpectRect(d.inlabel0, {2040, 1590, 1530, 270});
  EXPECT_EQ(d.inlabel0.Caption(), "CycleTime(sec)");
  EXPECT_EQ(d.inlabel0.GetAlignment(), tk::Alignment::Center);
  // The label has the dialog's own font, 9.75 points at weight 400.
  EXPECT_EQ(d.inlabel0.GetFont(), d.GetFont());

  ExpectRect(d.inlabel4, {1455, 1485, 15, 15});
  EXPECT_EQ(d.inlabel4.Caption(), "Label4");
  EXPECT_EQ(d.inlabel4.ForeColor(), 0x8000000Eu);
  // Weight and underline are left at their defaults on purpose, so only the name and size are
  // given.
  tk::Font narrow;
  narrow.name = "Arial Narrow";
  narrow.size = 8.25;
  EXPECT_EQ(d.inlabel4.GetFont(), narrow);
  EXPECT_FALSE(d.inlabel4.Visible());
  EXPECT_FALSE(d.inlabel4.Enabled());

  // Standard label colours: the dialog's red is handed down to no label.
  for (const tk::Label* l : {&d.inlabel1, &d.inlabel0}) {
    EXPECT_EQ(l->ForeColor(), tk::SystemColor(18)) << l->Name();
    EXPECT_TRUE(l->Visible());
    EXPECT_FALSE(l->AutoSize());
  }
}

TEST_F(DialogDesign, FieldButtonPictureBoxAndTimer) {
  ExpectRect(d.CycleTime, {3600, 1560, 555, 315});
  // A design placeholder, which loading replaces with the stored cycle time or 30.
  EXPECT_EQ(d.CycleTime.Text(), "12");
  EXPECT_EQ(d.CycleTime.GetFont(), d.GetFont());
  EXPECT_TRUE(d.CycleTime.Visible());
  EXPECT_TRUE(d.CycleTime.Enabled());

  ExpectRect(d.cmdOk, {4770, 1515, 495, 390});
  EXPECT_EQ(d.cmdOk.Caption(), "OK");
  EXPECT_EQ(d.cmdOk.GetFont(), Sans(9.75, 700));

  ExpectRect(d.Pict1, {0, 1320, 1215, 945});
  EXPECT_FALSE(d.Pict1.Visible());
  EXPECT_EQ(d.Pict1.Picture(), nullptr);

  // The short first interval brings up the first thumbnail almost at once; the tick then sets
  // 2000.
  EXPECT_EQ(d.introTimer.Interval(), 3);
  EXPECT_TRUE(d.introTimer.TimerEnabled());
}

TEST_F(DialogDesign, FocusStartsInTheFieldAndTabGoesToTheButtonOnly) {
  EXPECT_EQ(d.FirstFocus(), &d.CycleTime);
  std::vector<const tk::Control*> stops;
  // Labels and the frame have tab indexes but are no tab stops, so both conditions are needed.
  // What remains is the field at 4 and the button at 5.
  for (tk::Control* c : d.AllControls())
    if (c->TabStop() && c->TabIndex() >= 0) stops.push_back(c);
  std::sort(stops.begin(), stops.end(),
            [](auto* a, auto* b) { return a->TabIndex() < b->TabIndex(); });
  EXPECT_EQ(stops, (std::vector<const tk::Control*>{&d.CycleTime, &d.cmdOk}));
}

TEST_F(DialogDesign, HoldersKeepTheBuiltInThumbnailsHiddenInTheirRectangles) {
  // Indexed from zero, so holder k is checked against entry k - 1.
  const Rect rects[] = {
      {60, 1350, 105, 225},  {210, 1350, 105, 240}, {375, 1365, 90, 195}, {540, 1365, 90, 240},
      {675, 1365, 105, 195}, {75, 1695, 90, 285},   {225, 1710, 75, 285}, {360, 1710, 105, 300},
      {510, 1725, 105, 270}, {675, 1725, 90, 255},
  };
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const tk::Image& holder = d.introImg(k);
    EXPECT_EQ(holder.Name(), "introImg" + std::to_string(k));
    ExpectRect(holder, rects[k - 1]);
    EXPECT_FALSE(holder.Visible());
    EXPECT_TRUE(holder.Stretch());
    // Stops the test here if the picture is missing, since the next lines dereference it.
    ASSERT_NE(holder.Picture(), nullptr);
    // The picture keeps its own pixel size; Stretch affects only how it is drawn in the holder's
    // rectangle.
    EXPECT_EQ(holder.Picture()->Width(), 105);
    EXPECT_EQ(holder.Picture()->Height(), 79);
    // Holder k holds thumbnail k.
    tk::PictureRef expected = tk::DecodeJpeg(assets::IntroJpeg(k));
    // Four bytes a pixel, 105 * 79 * 4 = 33180 in all. Comparing every byte also catches two
    // holders whose pictures were swapped.
    EXPECT_EQ(std::memcmp(holder.Picture()->Bgrx(), expected->Bgrx(), 105 * 79 * 4), 0);
  }
}

}  // namespace
}  // namespace lumenfield
