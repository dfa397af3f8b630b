#pragma once
// The slideshow window: fifteen hidden picture holders, the display picture, the caption label
// and the timer that drives the slide cycle; any touch of the mouse or keyboard ends it.

#include <array>
#include <cstdint>

#include "startup/Mainlum1.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace lumenfield {

class codelum1 : public tk::Form {
 public:
  explicit codelum1(Mainlum1& module);

  // Window state, read-only for tests and benchmarks.
  int16_t SlideIndex() const { return slideIndex; }
  int16_t LastX() const { return lastX; }
  int16_t LastY() const { return lastY; }
  // The picture holder Img<n>, n = 0..14.
  const tk::Image& Holder(int n) const { return *holders_.at(static_cast<size_t>(n)); }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(int16_t& cancel) override;
  void Form_Click() override;
  void Form_DblClick() override;
  void Form_KeyDown(int16_t& keyCode, int16_t shift) override;
  void Form_KeyPress(int16_t& keyAscii) override;
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y) override;
  void Form_MouseMove(int16_t button, int16_t shift, float x, float y) override;

 private:
  void time0_Timer();
  void LoadSlides();

  Mainlum1& module_;

  // Controls in control order: the first is on top.
  tk::Timer time0;
  tk::Image Img14, Img13, Img12;
  tk::Label titlex;
  tk::Image Imgx;
  tk::Image Img11, Img10, Img9, Img8, Img7, Img6, Img5, Img4, Img3, Img2, Img1, Img0;

  std::array<tk::Image*, 15> holders_;

  int16_t slideIndex = 0;
  int16_t lastX = 0;
  int16_t lastY = 0;
};

}  // namespace lumenfield
