#pragma once
// The settings dialog: the cycle-time field with its OK button, the version frame with the
// link to the maker's page, and a thumbnail that changes every 2 seconds.

#include <array>

#include "startup/Mainlum1.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace lumenfield {

class setuplum1 : public tk::Form {
 public:
  explicit setuplum1(Mainlum1& module);

  // The holder of thumbnail k, 1..10.
  tk::Image& introImg(int k) { return *holders_.at(static_cast<size_t>(k - 1)); }

  // Controls in control order (the first is on top).
  tk::Frame introFrame{*this, "introFrame"};
  tk::Label inlabel1{introFrame, "inlabel1"};
  tk::Label qevurl{introFrame, "qevurl"};
  tk::Label inlabel0{*this, "inlabel0"};
  tk::TextBox CycleTime{*this, "CycleTime"};
  tk::CommandButton cmdOk{*this, "cmdOk"};
  tk::Label inlabel4{*this, "inlabel4"};
  tk::PictureBox Pict1{*this, "Pict1"};
  tk::Timer introTimer{*this, "introTimer"};
  tk::Image introImg1{*this, "introImg1"};
  tk::Image introImg2{*this, "introImg2"};
  tk::Image introImg3{*this, "introImg3"};
  tk::Image introImg4{*this, "introImg4"};
  tk::Image introImg5{*this, "introImg5"};
  tk::Image introImg6{*this, "introImg6"};
  tk::Image introImg7{*this, "introImg7"};
  tk::Image introImg8{*this, "introImg8"};
  tk::Image introImg9{*this, "introImg9"};
  tk::Image introImg10{*this, "introImg10"};

 protected:
  void Form_Load() override;

 private:
  void cmdOk_Click();
  void qevurl_Click();
  void introTimer_Timer();

  Mainlum1& module_;
  std::array<tk::Image*, 10> holders_{&introImg1, &introImg2, &introImg3, &introImg4, &introImg5,
                                      &introImg6, &introImg7, &introImg8, &introImg9, &introImg10};
};

}  // namespace lumenfield
