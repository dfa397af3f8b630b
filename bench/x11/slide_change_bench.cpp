// What a slide change costs on the X11 backend, the X server's part included: the display
// picture gets another slide and the window is painted (stretched by the server to 1920 x
// 1080, the caption over it), until the server has done it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "bench/against_feh/xvfb.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/null_os.h"
#include "toolkit/qt/qt_on_demand.h"
#include "toolkit/qt/qt_random.h"
#include "toolkit/qt/settings_store.h"
#include "toolkit/runtime.h"
#include "toolkit/x11/x11_platform.h"
// X last: its macros would clash with anything included after it.
#include <X11/Xlib.h>
#undef None  // X's 0L, in the way of BorderStyle::None

namespace {

pid_t serverPid = 0;

int64_t ServerCpuNs() {
  std::ifstream in("/proc/" + std::to_string(serverPid) + "/schedstat");
  int64_t ns = 0;
  in >> ns;
  return ns;
}

struct Slide : tk::Form {
  explicit Slide(tk::Runtime& rt) : tk::Form(rt, "slide") {
    SetBorder(tk::BorderStyle::None);
    SetBackColor(tk::kBlack);
    float t = rt.platform().TwipsPerPixelX();
    SetDesignSize(0, 0, 1920 * t, 1080 * t);
    caption.SetFont({"MS Sans Serif", 9.75, 400});
    caption.SetTransparent(true);
    caption.SetAutoSize(true);
    caption.SetAlignment(tk::Alignment::Center);
    caption.SetCaption("Lumenfield - Ketho, Zazovode");
    caption.SetLeft(850 * t), caption.SetTop(1056 * t);
    picture.SetStretch(true);
    picture.Move(t, t, 1920 * t, 1080 * t);
  }
  tk::Label caption{*this, "caption"};
  tk::Image picture{*this, "picture"};
};

void BM_SlideChangeWithServer(benchmark::State& state) {
  int argc = 1;
  char name[] = "bench";
  char* argv[] = {name, nullptr};
  tk::x11::Connection connection;
  tk::qt::QtOnDemand widgets(argc, argv);
  tk::x11::X11Platform platform(connection, widgets);
  tk::qt::QtSettingsStore store("/nonexistent");
  tk::qt::QtRandom random;
  tk::NullOs os;
  tk::Runtime rt(platform, store, random, os, tk::AppInfo{}, "");
  platform.Attach(rt);
  std::vector<tk::PictureRef> slides;
  for (int n = 1; n <= 15; ++n) slides.push_back(tk::ReadJpeg(lumenfield::assets::SlideJpeg(n)));
  Slide slide(rt);
  slide.picture.SetPicture(slides[1]);
  slide.Show();
  // Mapped and painted once, every picture in the server: what the slideshow has after its start.
  for (int i = 0; i < 50; ++i) platform.Step(10);
  for (auto& s : slides) slide.picture.SetPicture(s), platform.Step(0);
  XSync(connection.display(), False);

  size_t n = 0;
  int64_t server = 0;
  for (auto _ : state) {
    int64_t before = ServerCpuNs();
    slide.picture.SetPicture(slides[n++ % slides.size()]);
    platform.Step(0);
    XSync(connection.display(), False);
    server += ServerCpuNs() - before;
  }
  state.counters["server_ms"] =
      benchmark::Counter(static_cast<double>(server) / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SlideChangeWithServer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  lumenfield::bench::Xvfb server(1920, 1080);
  serverPid = server.Pid();
  setenv("DISPLAY", server.DisplayName().c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
