// Start-up cost of the built-in pictures: all fifteen slides decoded one by one or at once, and
// what the first frame waits for as the slideshow starts now: the fifteen read, the one it
// shows decoded.
#include <benchmark/benchmark.h>

#include "assets/embedded.h"
#include "toolkit/picture.h"

namespace {

std::vector<std::span<const unsigned char>> Slides() {
  std::vector<std::span<const unsigned char>> all;
  for (int n = 1; n <= lumenfield::assets::kSlideCount; ++n)
    all.push_back(lumenfield::assets::SlideJpeg(n));
  return all;
}

void BM_DecodeSlidesSerial(benchmark::State& state) {
  auto all = Slides();
  for (auto _ : state)
    for (auto& bytes : all) benchmark::DoNotOptimize(tk::DecodeJpeg(bytes));
}
BENCHMARK(BM_DecodeSlidesSerial)->Unit(benchmark::kMillisecond);

void BM_DecodeSlidesParallel(benchmark::State& state) {
  auto all = Slides();
  for (auto _ : state) benchmark::DoNotOptimize(tk::DecodeJpegs(all));
}
BENCHMARK(BM_DecodeSlidesParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSlidesAndDecodeTheFirstShown(benchmark::State& state) {
  auto all = Slides();
  std::vector<uint8_t> buffer(800 * 600 * 4);
  for (auto _ : state) {
    auto pictures = tk::ReadJpegs(all);
    pictures[1]->DecodeInto(buffer.data());
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_ReadSlidesAndDecodeTheFirstShown)->Unit(benchmark::kMillisecond);

}  // namespace
