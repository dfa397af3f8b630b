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
#include "toolkit/runtime.h"

namespace {

class NoOs : public tk::OsCalls {
 public:
  int32_t GetClientRect(int32_t, tk::RECT32&) override { return 0; }
  int32_t GetWindowLongA(int32_t, int32_t) override { return 0; }
  int32_t SetWindowLongA(int32_t, int32_t, int32_t) override { return 0; }
  int32_t SetParent(int32_t, int32_t) override { return 0; }
  int32_t SetWindowPos(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
    return 0;
  }
  int32_t FindWindowA(const char*, const char*) override { return 0; }
  int32_t ShowCursor(int32_t) override { return 0; }
  int32_t ShellExecuteA(int32_t, const char*, const char*, const char*, const char*,
                        int32_t) override {
    return 0;
  }
};

struct Slide : tk::Form {
  explicit Slide(tk::Runtime& rt) : tk::Form(rt, "slide") {
    SetBorder(tk::BorderStyle::None);
    SetBackColor(tk::kBlack);
    float tx = rt.platform().TwipsPerPixelX(), ty = rt.platform().TwipsPerPixelY();
    SetDesignSize(0, 0, 1024 * tx, 768 * ty);
    caption.SetFont({"MS Sans Serif", 9.75, 400});
    caption.SetTransparent(true);
    caption.SetAutoSize(true);
    caption.SetCaption("Lumenfield - Ketho, Zazovode");
    caption.SetLeft(400 * tx), caption.SetTop(744 * ty);
    picture.SetStretch(true);
    picture.Move(tx, ty, 1024 * tx, 768 * ty);
    picture.SetPicture(tk::DecodeJpeg(lumenfield::assets::SlideJpeg(2)));
  }
  tk::Label caption{*this, "caption"};
  tk::Image picture{*this, "picture"};
};

void BM_RepaintStretchedSlide(benchmark::State& state) {
  tk::qt::QtPlatform platform;
  tk::qt::QtSettingsStore store;
  tk::qt::QtRandom random;
  NoOs os;
  tk::Runtime rt(platform, store, random, os, tk::AppInfo{}, "");
  Slide slide(rt);
  slide.Load();
  QWidget* window = tk::qt::QtPeerOf(slide)->Window();
  QImage target(window->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    window->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_RepaintStretchedSlide)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
