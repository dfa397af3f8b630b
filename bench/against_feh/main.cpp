// Lumenfield against feh on a fresh 1920 x 1080 Xvfb for every run, in alternating runs: the
// first slide's pixels, CPU per slide change (both programs and the X server), peak memory and
// wake-ups between slide changes, in Run and in Preview. Prints min, median and max of each,
// the ratio of the medians and whether the target is met.
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "bench/against_feh/run.h"

namespace fs = std::filesystem;
using lumenfield::bench::MeasureRun;
using lumenfield::bench::RunFigures;
using lumenfield::bench::RunPlan;

namespace {

// The relative defaults resolve against the working directory. Parse has no switch for width and
// height, so they stay at 1920 x 1080.
struct Options {
  std::string program = "build/linux/lumenfield";
  std::string feh = "/usr/bin/feh";
  std::string slides = "assets/slides";
  int runs = 9;
  int changes = 6;
  int width = 1920, height = 1080;
};

// n is how many runs stand behind the figures. With n at 0 the zeros mean "nothing measured", so
// the verdicts test n before they compare.
struct Spread {
  double min = 0, median = 0, max = 0;
  size_t n = 0;
};

// Takes its own copy of the figures because sorting reorders them.
Spread SpreadOf(std::vector<double> v) {
  Spread s;
  s.n = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.min = v.front(), s.max = v.back();
  // Nine runs take v[4]; eight runs take the mean of v[3] and v[4].
  s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  return s;
}

using Pick = std::function<double(const RunFigures&)>;
// Turns one figure of every run into a list for SpreadOf. Failed runs never got into the vector,
// so they don't pull the figures towards 0.
std::vector<double> Column(const std::vector<RunFigures>& runs, const Pick& pick) {
  std::vector<double> out;
  for (const auto& r : runs) out.push_back(pick(r));
  return out;
}

void Row(const char* figure, const char* who, const Spread& s) {
  std::printf("  %-44s %-12s %9.2f %9.2f %9.2f   (n=%zu)\n", figure, who, s.min, s.median, s.max,
              s.n);
}
// The ratio is for printing only: without runs it is 0 / 0, not a number. The caller therefore
// decides met from the counts and the medians.
void Verdict(double ratio, const char* target, bool met) {
  std::printf("  %-44s %-12s %9s ratio %.2f, target %s: %s\n\n", "", "", "", ratio, target,
              met ? "MET" : "MISSED");
}

// What fifteen decoded pictures (4 bytes a pixel) and one screen buffer take, in MiB.
double FloorMiB(const std::vector<std::string>& files, int width, int height) {
  // Starts with the screen buffer: 1920 x 1080 x 4 is 8,294,400 bytes, about 7.9 MiB.
  double bytes = 4.0 * width * height;
  tjhandle tj = tjInitDecompress();
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    int w = 0, h = 0, sub = 0, cs = 0;
    // The header alone gives the size, so nothing is decoded. A file whose header cannot be parsed
    // adds nothing, which lowers the floor and makes the memory target stricter.
    if (tjDecompressHeader3(tj, data.data(), data.size(), &w, &h, &sub, &cs) == 0)
      bytes += 4.0 * w * h;
  }
  tjDestroy(tj);
  return bytes / (1024.0 * 1024.0);
}

// An unknown switch or a missing value ends the program with status 2 before any server is
// started.
Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << a << " needs a value\n";
        std::exit(2);
      }
      // Moves the loop's own index onto the value, so that the loop's ++i then lands on the next
      // switch.
      return argv[++i];
    };
    if (a == "--program")
      o.program = value();
    else if (a == "--feh")
      o.feh = value();
    else if (a == "--slides")
      o.slides = value();
    else if (a == "--runs")
      o.runs = std::stoi(value());
    else if (a == "--changes")
      o.changes = std::stoi(value());
    else {
      std::cerr << "usage: " << argv[0]
                << " [--program PATH] [--feh PATH] [--slides DIR] [--runs N] [--changes K]\n";
      std::exit(2);
    }
  }
  return o;
}

}  // namespace

// Builds three plans over one temporary environment, makes all the runs, and only then computes
// and prints, since each spread needs the figures of every run.
int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  o.program = fs::absolute(o.program).string();
  std::vector<std::string> slides;
  for (int n = 1; n <= 15; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "slide%02d.jpg", n);
    slides.push_back((fs::path(o.slides) / name).string());
  }
  // feh shows its files in the order given: slide 2 first, the first slide ours keeps on screen.
  std::vector<std::string> fehArgs{o.feh, "-F", "-D", "2"};
  // Index 1 is slide 2, so the loop adds slides 2 to 15 and slide 1 closes the round.
  for (int n = 1; n < 15; ++n) fehArgs.push_back(slides[static_cast<size_t>(n)]);
  fehArgs.push_back(slides[0]);

  // The process id in the name keeps two benches running at once out of each other's files.
  std::string temp =
      (fs::temp_directory_path() / ("lumenfield-bench-" + std::to_string(getpid()))).string();
  fs::create_directories(temp + "/config");
  fs::create_directories(temp + "/runtime");
  // Owner only: Qt complains about a runtime directory that is open to others.
  fs::permissions(temp + "/runtime", fs::perms::owner_all);
  // The 2 here, feh's "-D 2" and the 2000 ms of the two Run plans belong together: MeasureRun
  // places its samples by the plan's interval and would miss the slide changes if one of them
  // differed. The temporary stream closes at the end of the statement, so the file is complete
  // before the first run.
  std::ofstream(temp + "/config/TavrineSaver16.conf") << "[Settings]\niCycleTime=2\n";
  // Settings looked up through HOME or XDG_CONFIG_HOME come from the temporary directory, not from
  // the user running the bench.
  std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", temp + "/config"},
                                         {"XDG_RUNTIME_DIR", temp + "/runtime"},
                                         {"HOME", temp}};

  auto plan = [&](std::vector<std::string> argv, bool preview, int interval) {
    RunPlan p;
    p.argv = std::move(argv);
    p.env = env;
    p.preview = preview;
    p.intervalMs = interval;
    p.changes = o.changes;
    p.screenWidth = o.width, p.screenHeight = o.height;
    return p;
  };
  RunPlan ours = plan({o.program, "/s"}, false, 2000);
  RunPlan theirs = plan(fehArgs, false, 2000);
  // MeasureRun replaces "{host}" with the id of the window it makes. At 3000 ms and 6 changes the
  // measured stretch runs from 1.5 s to 19.5 s after the first picture.
  RunPlan preview = plan({o.program, "/p", "{host}"}, true, 3000);

  std::vector<RunFigures> L, F, P;
  // A failed run is reported and left out, so n can end up below the number of runs. A run with
  // too few changes seen is kept and only gets a warning. Progress goes to stderr, which leaves
  // stdout to the table.
  auto measure = [](const RunPlan& p, std::vector<RunFigures>& into, const char* what, int i) {
    std::string error;
    std::fprintf(stderr, "run %d: %s\n", i + 1, what);
    if (auto f = MeasureRun(p, &error)) {
      into.push_back(*f);
      if (f->changesSeen < p.changes)
        std::fprintf(stderr, "  only %d of %d slide changes seen\n", f->changesSeen, p.changes);
    } else {
      std::fprintf(stderr, "  failed: %s\n", error.c_str());
    }
  };
  // Taking turns spreads a slow drift in the machine's load over both programs instead of charging
  // it to one.
  for (int i = 0; i < o.runs; ++i) {
    measure(ours, L, "lumenfield /s", i);
    measure(theirs, F, "feh -F -D 2", i);
  }
  for (int i = 0; i < o.runs; ++i) measure(preview, P, "lumenfield /p (host 400 x 300)", i);
  // Has to wait for the last run, as every plan's environment points into this directory.
  fs::remove_all(temp);

  double floor = FloorMiB(slides, o.width, o.height);
  auto first = [](const RunFigures& r) { return r.firstPixelsMs; };
  auto cpuBoth = [](const RunFigures& r) { return r.cpuPerChangeMs + r.serverCpuPerChangeMs; };
  auto cpuOurs = [](const RunFigures& r) { return r.cpuPerChangeMs; };
  auto cpuServer = [](const RunFigures& r) { return r.serverCpuPerChangeMs; };
  // Pixmaps live in the X server's memory, so a program's own peak would miss pictures it keeps
  // there. The server's CPU is added above for the same reason: it carries out the drawing
  // requests.
  auto memory = [](const RunFigures& r) { return r.peakMiB + r.serverGrowthMiB; };
  auto peak = [](const RunFigures& r) { return r.peakMiB; };
  auto growth = [](const RunFigures& r) { return r.serverGrowthMiB; };
  auto quiet = [](const RunFigures& r) { return r.quietWakeups; };

  std::printf(
      "\nLumenfield against feh: %d x %d Xvfb, %d alternating runs each, %d slide changes "
      "measured per run\n\n",
      o.width, o.height, o.runs, o.changes);
  std::printf("  %-44s %-12s %9s %9s %9s\n", "figure", "program", "min", "median", "max");

  Spread lf = SpreadOf(Column(L, first)), ff = SpreadOf(Column(F, first));
  Row("exec to first slide pixels, ms", "lumenfield", lf);
  Row("", "feh", ff);
  Verdict(lf.median / ff.median, "<= 1.00", lf.n && ff.n && lf.median <= ff.median);

  Spread lc = SpreadOf(Column(L, cpuBoth)), fc = SpreadOf(Column(F, cpuBoth));
  Row("CPU per slide change, ours + X server, ms", "lumenfield", lc);
  Row("", "feh", fc);
  Row("  of which the program", "lumenfield", SpreadOf(Column(L, cpuOurs)));
  Row("", "feh", SpreadOf(Column(F, cpuOurs)));
  Row("  of which the X server", "lumenfield", SpreadOf(Column(L, cpuServer)));
  Row("", "feh", SpreadOf(Column(F, cpuServer)));
  Verdict(lc.median / fc.median, "<= 0.50", lc.n && fc.n && lc.median <= 0.5 * fc.median);

  Spread lm = SpreadOf(Column(L, memory)), fm = SpreadOf(Column(F, memory));
  Row("peak memory, VmHWM + X server growth, MiB", "lumenfield", lm);
  Row("", "feh", fm);
  Row("  of which VmHWM", "lumenfield", SpreadOf(Column(L, peak)));
  Row("", "feh", SpreadOf(Column(F, peak)));
  Row("  of which the X server's growth", "lumenfield", SpreadOf(Column(L, growth)));
  Row("", "feh", SpreadOf(Column(F, growth)));
  std::printf("  %-44s %-12s %9.2f  (15 pictures at 4 bytes a pixel + one screen buffer)\n",
              "floor, MiB", "", floor);
  // If all fifteen slides were 1920 x 1080, the floor would be 16 x 7.91 = 126.6 MiB and the limit
  // 139.2 MiB.
  Verdict(lm.median / floor, "<= 1.10 of the floor", lm.n && lm.median <= 1.10 * floor);

  Spread lq = SpreadOf(Column(L, quiet)), fq = SpreadOf(Column(F, quiet));
  Row("Run: wake-ups/s between two slide changes", "lumenfield", lq);
  Row("", "feh", fq);
  // Judged by the maximum, so one wake-up in one run is enough to miss. An empty spread also has a
  // maximum of 0, hence the test of n.
  std::printf("  %-44s %-12s %9s target 0 in every run: %s\n\n", "", "", "",
              lq.n && lq.max == 0 ? "MET" : "MISSED");

  Spread pf = SpreadOf(Column(P, first)), pc = SpreadOf(Column(P, cpuBoth));
  Spread pq = SpreadOf(Column(P, quiet)), ps = SpreadOf(Column(P, cpuServer));
  Row("Preview: exec to first slide pixels, ms", "lumenfield", pf);
  Row("Preview: CPU per change, ours + X, ms", "lumenfield", pc);
  Row("  of which the X server", "lumenfield", ps);
  Row("Preview: wake-ups/s between slide changes", "lumenfield", pq);
  std::printf("  %-44s %-12s %9s target 0 in every run: %s\n", "", "", "",
              pq.n && pq.max == 0 ? "MET" : "MISSED");
  // 400 x 300 repeats the size of kHost in run.cpp, and so does the label of the preview runs;
  // they must change together. On 1920 x 1080 the share is 120,000 / 2,073,600, printed as 5.8%.
  std::printf(
      "  %-44s %-12s %9s Preview / Run, CPU per change: %.2f (the host shows %.1f%% of "
      "the screen)\n\n",
      "", "", "", pc.median / lc.median,
      100.0 * 400 * 300 / (static_cast<double>(o.width) * o.height));
  // The status says nothing about the verdicts: a missed target returns 0 too.
  return 0;
}
