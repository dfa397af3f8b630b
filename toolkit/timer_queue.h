#pragma once
// The core's timer queue. The backend's clock says what time it is; the queue decides what
// fires, so every backend fires the same timers in the same order.

#include <cstdint>
#include <map>
#include <optional>

namespace tk {

class Platform;
class Timer;

class TimerQueue {
 public:
  explicit TimerQueue(Platform& platform) : platform_(platform) {}

  // (Re)starts a timer's count: it is next due at now + interval.
  void Arm(Timer& t, int32_t intervalMs);
  void Disarm(Timer& t);
  bool IsArmed(Timer& t) const { return due_.contains(&t); }
  std::optional<int64_t> NextDue() const;
  // Fires, once each, every timer due at or before now, earliest first (ties in arming order).
  // A timer is re-armed before its handler runs, so a handler that sets its interval again
  // restarts it from now and it does not fire twice in one call.
  void FireDue(int64_t now);

 private:
  struct Entry {
    int64_t due;
    uint64_t seq;
    int32_t interval;
  };
  void Wake();
  Platform& platform_;
  std::map<Timer*, Entry> due_;
  uint64_t seq_ = 0;
};

}  // namespace tk
