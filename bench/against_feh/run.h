#pragma once
// One run of a slideshow program on a fresh X server, measured from outside.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumenfield::bench {

struct RunPlan {
  std::vector<std::string> argv;           // the program and its arguments
  std::map<std::string, std::string> env;  // set over the observer's environment
  bool preview = false;                    // embed in a host window made first ("{host}" in argv)
  int intervalMs = 2000;                   // the program's time between slides
  int changes = 6;                         // slide changes inside the measured stretch
  int screenWidth = 1920, screenHeight = 1080;
};

struct RunFigures {
  double firstPixelsMs = 0;         // exec to the first picture pixels on screen
  double cpuPerChangeMs = 0;        // the program's CPU per slide change
  double serverCpuPerChangeMs = 0;  // the X server's, for the same changes
  double peakMiB = 0;               // the program's VmHWM
  double serverGrowthMiB = 0;       // the X server's peak private memory over its own at the start
  double quietWakeups = 0;          // wake-ups a second of the program between two slide changes
  int changesSeen = 0;              // slide changes the observer saw in the stretch
};

// Empty when the program showed no picture in time or died.
std::optional<RunFigures> MeasureRun(const RunPlan& plan, std::string* error);

}  // namespace lumenfield::bench
