/*
 * Runs the program's code under Guard, which turns a thrown exception into one kept error and, at
 * the outermost level, into the end of the process. guardDepth_ counts nested guards: inner ones
 * leave the error in pending_ for RethrowPending, while the outermost drains deferred_ and then
 * reports. Finish and Fatal both set ended_, so the first ending wins.
 */
#include "toolkit/runtime.h"

#include <algorithm>

#include "toolkit/error.h"
#include "toolkit/form.h"

namespace tk {

Runtime::Runtime(Platform& platform, SettingsStore& settings, RandomSource& random, OsCalls& os,
                 AppInfo app, std::string commandLine)
    : platform_(platform),
      settings_(settings),
      random_(random),
      checkedOs_(*this, os),
      app_(app),
      commandLine_(std::move(commandLine)),
      timers_(platform) {}

void Runtime::RunMain(const std::function<void()>& main) {
  Guard(main);
  mainReturned_ = true;
  // Windows loaded and unloaded during main end nothing in FormUnloaded, so the check is made
  // here.
  if (!ended_ && loaded_.empty()) Finish(0);
}

void Runtime::Guard(const std::function<void()>& f) {
  if (ended_ || pending_) return;
  ++guardDepth_;
  try {
    f();
  } catch (...) {
    pending_ = std::current_exception();
  }
  --guardDepth_;
  if (guardDepth_ > 0) return;  // the program's code that made the platform call takes it
  while (!pending_ && !ended_ && !deferred_.empty()) {
    // Taken out of the queue before it runs, since next() may call Defer and grow the vector; the
    // loop then runs the addition too.
    auto next = std::move(deferred_.front());
    deferred_.erase(deferred_.begin());
    ++guardDepth_;
    try {
      next();
    } catch (...) {
      pending_ = std::current_exception();
    }
    --guardDepth_;
  }
  if (pending_) Report(std::exchange(pending_, nullptr));
}

void Runtime::RethrowPending() {
  // A handler at depth 1 whose platform call fails at depth 2 gets the error here, back at depth
  // 1, where the outer Guard can still catch it.
  if (pending_ && guardDepth_ > 0) std::rethrow_exception(std::exchange(pending_, nullptr));
}

void Runtime::Defer(std::function<void()> f) {
  if (guardDepth_ == 0) {
    Guard(f);  // outside any event there is nothing to wait for
    return;
  }
  deferred_.push_back(std::move(f));
}

void Runtime::Report(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ProcessExit& e) {
    Finish(e.code);
  } catch (const RuntimeError& e) {
    Fatal(e.what());
  } catch (const std::exception& e) {
    Fatal(std::string("Internal error: ") + e.what());
  } catch (...) {
    Fatal("Internal error");
  }
}

void Runtime::FireTimers(int64_t nowMs) {
  Guard([&] { timers_.FireDue(nowMs); });
}

void Runtime::EndNow(int code) { throw ProcessExit{code}; }

void Runtime::FormLoaded(Form& f) {
  if (std::find(loaded_.begin(), loaded_.end(), &f) == loaded_.end()) loaded_.push_back(&f);
}

void Runtime::FormUnloaded(Form& f) {
  std::erase(loaded_, &f);
  if (!ended_ && mainReturned_ && loaded_.empty()) Finish(0);
}

Form* Runtime::FormByHandle(int32_t hWnd) const {
  for (Form* f : loaded_)
    if (f->Peer() && f->Peer()->Handle() == hWnd) return f;
  return nullptr;
}

void Runtime::Finish(int code) {
  if (ended_) return;
  ended_ = true;
  exitCode_ = code;
  platform_.Quit(code);
}

void Runtime::Fatal(const std::string& message) {
  if (ended_) return;
  // Set before the message is shown, so that Guard refuses events arriving meanwhile.
  ended_ = true;
  exitCode_ = 1;
  fatalMessage_ = message;
  platform_.ShowFatal(message);
  platform_.Quit(1);
}

}  // namespace tk
