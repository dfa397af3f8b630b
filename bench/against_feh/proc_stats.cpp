/*
 * Reads a process's CPU time, memory and sleep counts from /proc. ReadCpu takes the same time from
 * two counters, and CpuBetween picks one of them for a pair of samples. What cannot be read, such
 * as a process that is gone, counts as 0 instead of raising an error.
 */
#include "bench/against_feh/proc_stats.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace lumenfield::bench {

namespace {

std::string TaskDir(pid_t pid) { return "/proc/" + std::to_string(pid) + "/task"; }

template <typename F>
void ForEachTask(pid_t pid, F f) {
  std::string dir = TaskDir(pid);
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') f(dir + "/" + e->d_name);
  closedir(d);
}

int64_t StatusField(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  // The colon makes the key match a whole field name. stoll skips the blanks and stops at the
  // unit: "VmHWM:   1234 kB" gives 1234.
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  return 0;
}

}  // namespace

CpuSample ReadCpu(pid_t pid) {
  CpuSample s;
  ForEachTask(pid, [&](const std::string& task) {
    std::ifstream in(task + "/schedstat");
    int64_t ns = 0;
    if (in >> ns) s.threadsNs += ns;
  });
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold blanks: the fields start after its closing parenthesis.
  auto close = text.rfind(')');
  if (close != std::string::npos) {
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    // The text after the parenthesis begins with field 3; skipping fields 3 to 13 leaves utime
    // (14) and stime (15).
    for (int i = 3; i < 14; ++i) fields >> skip;
    int64_t utime = 0, stime = 0;
    fields >> utime >> stime;
    // At 100 ticks a second one tick is 10,000,000 ns.
    s.processNs = (utime + stime) * (1000000000 / sysconf(_SC_CLK_TCK));
  }
  return s;
}

int64_t CpuBetween(const CpuSample& a, const CpuSample& b) {
  int64_t fine = b.threadsNs - a.threadsNs, coarse = b.processNs - a.processNs;
  // A thread that ended took its exact time with it: then only the coarse count is right.
  constexpr int64_t kTwoTicksNs = 20'000'000;
  // Smaller gaps can come from tick rounding alone, so the exact count stands.
  return coarse - fine > kTwoTicksNs ? coarse : fine;
}

MemSample ReadMem(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/status";
  return {StatusField(path, "VmHWM"), StatusField(path, "VmRSS"), StatusField(path, "RssShmem")};
}

int64_t ReadSleeps(pid_t pid) {
  int64_t n = 0;
  ForEachTask(pid, [&](const std::string& task) {
    n += StatusField(task + "/status", "voluntary_ctxt_switches");
  });
  return n;
}

}  // namespace lumenfield::bench
