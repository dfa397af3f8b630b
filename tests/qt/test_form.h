/*
 * Gives widget tests pictures with known pixels and a form whose reactions they can read back. The
 * picture builders fill a byte buffer and hand it over as a shared constant picture. The form's
 * constructor lays out its controls through X and Y, which turn pixels into twips with factors
 * asked of the runtime's platform. Handlers then append strings to one log in the order they run,
 * while resizes only raise a counter.
 */
#pragma once
// A small window with one control of every kind, placed in whole pixels, that logs its events.

#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/runtime.h"

namespace lumenfield::testing {

// A picture of one colour, or of four colours by quadrant when the others are given.
inline tk::PictureRef SolidPicture(int w, int h, uint32_t rgb) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  // Red is the high byte of rgb, so 0x3366CC is stored as CC 66 33 FF.
  for (size_t i = 0; i < px.size(); i += 4) {
    // Pictures keep blue, green, red, 0xFF.
    px[i] = static_cast<uint8_t>(rgb), px[i + 1] = static_cast<uint8_t>(rgb >> 8);
    px[i + 2] = static_cast<uint8_t>(rgb >> 16), px[i + 3] = 255;
  }
  return std::make_shared<const tk::Picture>(w, h, std::move(px));
}

// Every pixel different: red = x, green = y, blue = 77.
inline tk::PictureRef GradientPicture(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // The casts keep the low eight bits, so pixels differ only while neither side exceeds 256: x
      // = 256 would have red 0 again.
      p[0] = 77, p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x), p[3] = 255;
    }
  return std::make_shared<const tk::Picture>(w, h, std::move(px));
}

struct TestForm : tk::Form {
  TestForm(tk::Runtime& rt, tk::BorderStyle border = tk::BorderStyle::None)
      : tk::Form(rt, "testform"),
        tx(rt.platform().TwipsPerPixelX()),
        ty(rt.platform().TwipsPerPixelY()) {
    SetBorder(border);
    SetBackColor(tk::kBlack);
    SetDesignSize(X(10), Y(20), X(300), Y(200));
    SetDesignCaption("Test window");
    // First in control order, so on top of the picture.
    caption.Move(X(20), Y(20), X(40), Y(10));
    // Control colours have red in the low byte, the reverse of SolidPicture's rgb, where 0xFF is
    // blue.
    caption.SetBackColor(0x000000FF);  // red
    caption.SetCaption("");
    picture.SetStretch(true);
    picture.Move(X(10), Y(10), X(100), Y(50));
    picture.SetPicture(SolidPicture(8, 6, 0x00FF00));
    link.Move(X(200), Y(100), X(50), Y(20));
    link.SetCaption("link");
    link.onClick = [this] { log.push_back("link click"); };
    frame.Move(X(120), Y(120), X(100), Y(60));
    frame.SetCaption("Frame");
    inner.Move(X(10), Y(30), X(40), Y(15));
    inner.SetCaption("inner");
    inner.onClick = [this] { log.push_back("inner click"); };
    box.Move(X(0), Y(140), X(81), Y(63));
    // Without a border the picture starts at the widget's own corner, where the paint test reads
    // (0, 0).
    box.SetBorder(false);
    text.Move(X(150), Y(10), X(60), Y(20));
    text.SetText("12");
    text.SetTabIndex(1);
    ok.Move(X(220), Y(10), X(40), Y(25));
    ok.SetCaption("OK");
    ok.SetTabIndex(2);
    ok.onClick = [this] {
      log.push_back("ok");
      // Logged before unloading, so the click is on record even when it closes the form.
      if (unloadOnOk) Unload();
    };
  }
  float X(float px) const { return px * tx; }
  float Y(float px) const { return px * ty; }

  void Form_Resize() override { ++resizes; }
  void Form_Click() override { log.push_back("form click"); }
  void Form_DblClick() override { log.push_back("form dblclick"); }
  void Form_MouseDown(int16_t b, int16_t s, float x, float y) override {
    log.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " + Num(x) + "," +
                  Num(y));
  }
  void Form_MouseMove(int16_t b, int16_t s, float x, float y) override {
    log.push_back("move " + std::to_string(b) + " " + std::to_string(s) + " " + Num(x) + "," +
                  Num(y));
  }
  void Form_KeyDown(int16_t& key, int16_t shift) override {
    log.push_back("keydown " + std::to_string(key) + " " + std::to_string(shift));
    if (unloadOnKey) Unload();
  }
  void Form_KeyPress(int16_t& ascii) override {
    log.push_back("keypress " + std::to_string(ascii));
  }
  // Drops the fraction, so 12.7 is logged as "12" and expected strings stay short.
  static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }

  float tx, ty;
  // Controls are built in the order declared here: caption must stay before picture to lie on top
  // of it, and frame before inner, which takes it as its parent.
  tk::Label caption{*this, "caption"};
  tk::Image picture{*this, "picture"};
  tk::Label link{*this, "link"};
  tk::Frame frame{*this, "frame"};
  tk::Label inner{frame, "inner"};
  tk::PictureBox box{*this, "box"};
  tk::TextBox text{*this, "text"};
  tk::CommandButton ok{*this, "ok"};
  std::vector<std::string> log;
  int resizes = 0;
  bool unloadOnKey = false;
  bool unloadOnOk = false;
};

}  // namespace lumenfield::testing
