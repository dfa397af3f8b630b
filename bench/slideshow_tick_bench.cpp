// Cost of one slide change on the headless backend: a tick shares the holder's picture, so it
// stays cheap however large the photographs are.
#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

#include "app/program.h"
#include "toolkit/headless/headless.h"

namespace {

void BM_SlideTick(benchmark::State& state) {
  tk::headless::Desktop desktop;
  desktop.settings.emplace(
      std::tuple<std::string, std::string, std::string>("TavrineSaver16", "Settings", "iCycleTime"),
      "2");
  tk::headless::Process process(desktop, "/s");
  auto program = lumenfield::MakeProgram(process.rt);
  lumenfield::StartProgram(process.rt, *program);
  for (auto _ : state) process.Advance(2000);  // exactly one tick each
  if (process.rt.Ended()) state.SkipWithError("the slideshow ended");
}
BENCHMARK(BM_SlideTick);

}  // namespace
