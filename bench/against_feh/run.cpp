/*
 * Measures one run: starts an X server and an observer connection, spawns the program there, waits
 * until a picture lights up the screen, then samples CPU, sleeps and fingerprints on a timetable
 * counted from that moment. Meanwhile a background thread records the server's peak private
 * memory, sharing two atomics with MeasureRun. The failing and the normal way out after the spawn
 * both clear the sampling flag and stop the program.
 */
#include "bench/against_feh/run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "bench/against_feh/proc_stats.h"
#include "bench/against_feh/screen_watch.h"
#include "bench/against_feh/xvfb.h"

extern char** environ;

namespace lumenfield::bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0;  // from KiB
constexpr int kShowTimeoutMs = 15000;
// Slide changes are this far, at least, from the stretch that counts wake-ups.
constexpr int kQuietMarginMs = 250;
const Rect kHost{100, 80, 400, 300};

// The observer's environment with the plan's variables set over it.
std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    // Overridden variables are dropped here, so that no name appears twice.
    if (!overrides.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [k, v] : overrides) env.push_back(k + "=" + v);
  return env;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& stderrPath) {
  // The pointers refer to the caller's strings, which must live until the fork. Building the
  // arrays before it spares the child any allocation.
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int quiet = open("/dev/null", O_WRONLY);
    int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(quiet, STDOUT_FILENO);
    dup2(err >= 0 ? err : quiet, STDERR_FILENO);
    execve(args[0], args.data(), envp.data());
    // Reached only if execve failed. _exit keeps the child from running the parent's exit handlers
    // and flushing its buffers; MeasureRun then sees a program that ended early.
    _exit(127);
  }
  return pid;
}

// Gives the program 100 x 20 ms, two seconds, to end on SIGTERM before it is killed; waitpid also
// reaps it.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<RunFigures> MeasureRun(const RunPlan& plan, std::string* error) {
  // The server is declared before the watch, so the watch closes its connection before the server
  // is stopped.
  Xvfb server(plan.screenWidth, plan.screenHeight);
  ScreenWatch watch(server.DisplayName());
  std::vector<std::string> argv = plan.argv;
  Rect where{plan.screenWidth / 2 - 32, plan.screenHeight / 2 - 32, 64, 64};
  int rowY = plan.screenHeight / 2, rowX0 = plan.screenWidth / 4, rowX1 = plan.screenWidth * 3 / 4;
  if (plan.preview) {
    unsigned long host = watch.CreateHost(kHost);
    for (auto& a : argv)
      if (a == "{host}") a = std::to_string(host);
    where = {kHost.x + 150, kHost.y + 100, 64, 64};
    // In Preview the row must lie inside the host: y 230, x from 120 to 480.
    rowY = kHost.y + kHost.height / 2, rowX0 = kHost.x + 20, rowX1 = kHost.x + kHost.width - 20;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the server settles

  // The server's memory, sampled all along: its peak beyond what it had before the start.
  int64_t serverBase = ReadMem(server.Pid()).privateKiB();
  std::atomic<int64_t> serverPeak = serverBase;
  std::atomic<bool> sampling = true;
  std::jthread sampler([&] {
    while (sampling) {
      // Private memory leaves out shared pages, which would otherwise count for both the program
      // and the server.
      serverPeak = std::max<int64_t>(serverPeak, ReadMem(server.Pid()).privateKiB());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });

  std::string stderrPath = "/tmp/lumenfield-bench-stderr-" + std::to_string(getpid());
  // Taken before the spawn, so fork and exec are part of the time to the first pixels.
  auto start = Clock::now();
  std::map<std::string, std::string> env = plan.env;
  env["DISPLAY"] = server.DisplayName();
  pid_t pid = Spawn(argv, Environment(env), stderrPath);
  auto fail = [&](const std::string& why) -> std::optional<RunFigures> {
    // Must come before the return: the jthread's destructor joins the sampler, whose loop ends
    // only on this flag.
    sampling = false;
    if (error) *error = why + "; stderr: " + Slurp(stderrPath);
    Stop(pid);
    return std::nullopt;
  };

  std::optional<Clock::time_point> shown;
  while (Clock::now() - start < std::chrono::milliseconds(kShowTimeoutMs)) {
    if (watch.PictureInRow(rowY, rowX0, rowX1)) {
      shown = Clock::now();
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return fail(argv[0] + " ended before it showed");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!shown) return fail(argv[0] + " showed no picture");

  RunFigures f;
  f.firstPixelsMs = std::chrono::duration<double, std::milli>(*shown - start).count();

  // The measured stretch runs from the middle of one slide's time to the middle of another's,
  // `changes` slides later; the wake-ups are counted between the first two changes in it.
  const int I = plan.intervalMs, K = std::max(plan.changes, 2);
  // Sleeps until a fixed point after the first picture, so the time the readings take does not add
  // up.
  auto at = [&](int ms) { std::this_thread::sleep_until(*shown + std::chrono::milliseconds(ms)); };
  CpuSample ours0, server0;
  int64_t sleeps0 = 0, sleeps1 = 0;
  uint64_t lastPrint = 0;
  // With I = 2000 and K = 6, changes are due at 2000, 4000 and so on, and the rounds sample
  // halfway between, at 1000, 3000, up to 13000 ms. Wake-ups are counted from 2250 to 3750 ms,
  // clear of the changes on either side.
  for (int n = 0; n <= K; ++n) {
    if (n == 1) {
      at(I + kQuietMarginMs);
      sleeps0 = ReadSleeps(pid);
    } else if (n == 2) {
      at(2 * I - kQuietMarginMs);
      sleeps1 = ReadSleeps(pid);
    }
    at(I / 2 + n * I);
    if (waitpid(pid, nullptr, WNOHANG) == pid) return fail(argv[0] + " ended while measured");
    if (n == 0) ours0 = ReadCpu(pid), server0 = ReadCpu(server.Pid());
    if (n == K) {
      f.cpuPerChangeMs = static_cast<double>(CpuBetween(ours0, ReadCpu(pid))) / 1e6 / K;
      f.serverCpuPerChangeMs =
          static_cast<double>(CpuBetween(server0, ReadCpu(server.Pid()))) / 1e6 / K;
      f.peakMiB = static_cast<double>(ReadMem(pid).hwmKiB) / kMiB;
    }
    uint64_t print = watch.Fingerprint(where);
    // Round 0 only sets the reference, so at most K changes can be counted.
    if (n > 0 && print != lastPrint) ++f.changesSeen;
    lastPrint = print;
  }
  // The quiet stretch lasts 2000 - 2 x 250 = 1500 ms; three sleeps in it make 2 a second.
  f.quietWakeups = static_cast<double>(sleeps1 - sleeps0) * 1000.0 / (I - 2 * kQuietMarginMs);
  sampling = false;
  // After the join the peak can no longer change.
  sampler.join();
  f.serverGrowthMiB = static_cast<double>(serverPeak - serverBase) / kMiB;
  Stop(pid);
  unlink(stderrPath.c_str());
  return f;
}

}  // namespace lumenfield::bench
