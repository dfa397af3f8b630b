/*
 * Keeps the armed timers with their due times and asks the platform to wake at the earliest one.
 * FireDue works from a sorted copy and checks each entry against the map before firing it.
 */
#include "toolkit/timer_queue.h"

#include <algorithm>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/services.h"

namespace tk {

void TimerQueue::Arm(Timer& t, int32_t intervalMs) {
  due_[&t] = Entry{platform_.NowMs() + intervalMs, seq_++, intervalMs};
  Wake();
}

void TimerQueue::Disarm(Timer& t) {
  if (due_.erase(&t)) Wake();
}

std::optional<int64_t> TimerQueue::NextDue() const {
  std::optional<int64_t> next;
  for (auto& [timer, e] : due_)
    if (!next || e.due < *next) next = e.due;
  return next;
}

void TimerQueue::FireDue(int64_t now) {
  // A copy, because handlers may arm or disarm timers and so change due_ during the loop.
  std::vector<std::pair<Entry, Timer*>> ready;
  for (auto& [timer, e] : due_)
    if (e.due <= now) ready.emplace_back(e, timer);
  std::sort(ready.begin(), ready.end(), [](auto& a, auto& b) {
    return a.first.due != b.first.due ? a.first.due < b.first.due : a.first.seq < b.first.seq;
  });
  for (auto& [entry, timer] : ready) {
    // An earlier handler may have stopped, restarted or destroyed this timer.
    auto it = due_.find(timer);
    if (it == due_.end() || it->second.seq != entry.seq) continue;
    // Counted from now, not from the old due time: a 100 ms timer due at 1000 but fired at 1250 is
    // next due at 1350.
    it->second = Entry{now + entry.interval, seq_++, entry.interval};
    timer->Fire();
  }
  Wake();
}

void TimerQueue::Wake() {
  if (auto next = NextDue()) platform_.WakeAt(*next);
}

}  // namespace tk
