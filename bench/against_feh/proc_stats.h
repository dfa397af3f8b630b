#pragma once
// What /proc says about a process: CPU time, memory and how often its threads blocked.

#include <sys/types.h>

#include <cstdint>

namespace lumenfield::bench {

// CPU time of a process in nanoseconds. The per-thread counters are exact but lose threads
// that ended; the process-wide counter keeps them but counts in clock ticks.
struct CpuSample {
  int64_t threadsNs = 0;  // sum over the live threads (schedstat)
  int64_t processNs = 0;  // utime + stime of the whole process, ended threads included
};
CpuSample ReadCpu(pid_t pid);
// The time spent between two samples, exact unless a thread ended in between.
int64_t CpuBetween(const CpuSample& a, const CpuSample& b);

struct MemSample {
  int64_t hwmKiB = 0;    // VmHWM: peak resident set
  int64_t rssKiB = 0;    // VmRSS
  int64_t shmemKiB = 0;  // RssShmem: shared memory pages, counted by every process that maps them
  int64_t privateKiB() const { return rssKiB - shmemKiB; }
};
MemSample ReadMem(pid_t pid);

// Times the threads of a process have gone to sleep (voluntary context switches, live threads):
// each is one wake-up later.
int64_t ReadSleeps(pid_t pid);

}  // namespace lumenfield::bench
