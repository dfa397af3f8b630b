// What a slide costs on screen: one full repaint of a window covered by a stretched slide
// with a caption over it, as the slideshow draws after each tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "assets/embedded.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/qt/form_peer.h"
#include "toolkit/qt/qt_platform.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/null_os.h"
#include "toolkit/runtime.h"

namespace {

struct Slide : tk::Form {
  explicit Slide(tk::Runtime& rt) : tk::Form(rt, "slide") {
    SetBorder(tk::BorderStyle::None);
    SetBackColor(tk::kBlack);
    // Positions are pixel counts times twips per pixel: at 15 twips, the 1024-pixel width becomes
    // 15360.
    float tx = rt.platform().TwipsPerPixelX(), ty = rt.platform().TwipsPerPixelY();
    SetDesignSize(0, 0, 1024 * tx, 768 * ty);
    caption.SetFont({"MS Sans Serif", 9.75, 400});
    caption.SetTransparent(true);
    caption.SetAutoSize(true);
    caption.SetCaption("Lumenfield - Ketho, Zazovode");
    caption.SetLeft(400 * tx), caption.SetTop(744 * ty);
    picture.SetStretch(true);
    // One pixel in from the top left at the form's full size, so the last row and column fall
    // outside the form.
    picture.Move(tx, ty, 1024 * tx, 768 * ty);
    picture.SetPicture(tk::DecodeJpeg(lumenfield::assets::SlideJpeg(2)));
  }
  // Declared before the picture because the first control is on top.
  tk::Label caption{*this, "caption"};
  tk::Image picture{*this, "picture"};
};

void BM_RepaintStretchedSlide(benchmark::State& state) {
  tk::qt::QtPlatform platform;
  tk::qt::QtSettingsStore store;
  tk::qt::QtRandom random;
  tk::NullOs os;
  tk::Runtime rt(platform, store, random, os, tk::AppInfo{}, "");
  Slide slide(rt);
  // Loaded without a Show call: render() paints the widget straight into the image.
  slide.Load();
  QWidget* window = tk::qt::QtPeerOf(slide)->Window();
  // Allocated once, outside the loop, so the timing leaves it out.
  QImage target(window->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    window->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_RepaintStretchedSlide)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, whose construction chooses the platform plugin; a non-empty value
  // already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Takes Qt's own options out of argv, so benchmark::Initialize sees only the rest.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
