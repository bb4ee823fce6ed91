/*
 * Runs coroutines across frames by splitting a wait into two halves. Inside the coroutine,
 * co_await arms the promise with the kind of wait and its data. Once control is back in the
 * Scheduler, Route files the routine in one of two lists, and the phase functions test the armed
 * data to decide when to resume. Entries carry the generation they were filed under, so stopping
 * never searches the lists: a stale entry is dropped when a phase next reaches it.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (done_) {
    callback(*this);
    return;
  }
  completed_.push_back(std::move(callback));
}

// The flag is set and the list taken before the callbacks run, so a callback that registers
// another has it called at once instead of growing the vector being walked.
void AsyncOperation::Finish() {
  if (done_) return;
  done_ = true;
  progress_ = 1;
  auto callbacks = std::move(completed_);
  for (auto& cb : callbacks) cb(*this);
}

Routine::Routine(Handle h) : h_(h) { ++h_.promise().refs; }

Routine::Routine(const Routine& other) : h_(other.h_) {
  if (h_) ++h_.promise().refs;
}

Routine::~Routine() {
  if (h_ && --h_.promise().refs == 0) h_.destroy();
}

bool Routine::done() const { return h_ && h_.promise().done; }

// The scheduled flag can still be set after the host is gone or has moved to another epoch, so
// both are checked as well.
bool Routine::running() const {
  if (!h_) return false;
  const auto& p = h_.promise();
  if (p.done) return false;
  if (p.executing) return true;
  Behaviour* host = p.host.get();
  return p.scheduled && host != nullptr && host->routine_epoch() == p.host_epoch;
}

namespace detail {

// Rethrows the current exception to read its text. Returning normally takes the coroutine to
// final_suspend, which sets done, so a routine waiting on this one goes on.
void RoutinePromise::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogException("routine ended by an unknown exception");
  }
}

void ArmAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
  Engine& e = Engine::Current();
  promise->wait = kind;
  promise->armed_frame = e.frameCount();
  promise->armed_in_end_of_frame = false;
  // The wait becomes a deadline: 1.5 seconds armed at time 10 is due from 11.5.
  if (kind == WaitKind::ScaledTime) promise->until = e.time() + value;
  if (kind == WaitKind::RealTime) promise->until = e.realtimeSinceStartup() + value;
}

bool RoutineAwaiter::await_ready() {
  if (!awaited.valid() || awaited.done()) return true;
  if (!awaited.running()) {
    // Not started yet: it runs nested, on the same host, up to its first wait.
    if (Behaviour* host = promise->host.get()) awaited = host->StartCoroutine(awaited);
    if (awaited.done()) return true;
  }
  return false;
}

void RoutineAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  promise->wait = WaitKind::Routine;
  promise->awaited = std::move(awaited);
  promise->armed_frame = Engine::Current().frameCount();
}

void PollAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  promise->armed_frame = Engine::Current().frameCount();
  if (instruction) {
    promise->wait = WaitKind::Poll;
    promise->poll = std::move(instruction);
  } else {
    promise->wait = WaitKind::NextFrame;
  }
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(const Wait& w) {
  struct Visitor {
    RoutinePromise* p;
    std::variant<ArmAwaiter, RoutineAwaiter, PollAwaiter> operator()(NextFrame) {
      return ArmAwaiter{p, WaitKind::NextFrame, 0};
    }
    std::variant<ArmAwaiter, RoutineAwaiter, PollAwaiter> operator()(WaitForSeconds s) {
      return ArmAwaiter{p, WaitKind::ScaledTime, s.seconds};
    }
    std::variant<ArmAwaiter, RoutineAwaiter, PollAwaiter> operator()(WaitForSecondsRealtime s) {
      return ArmAwaiter{p, WaitKind::RealTime, s.seconds};
    }
    std::variant<ArmAwaiter, RoutineAwaiter, PollAwaiter> operator()(WaitForEndOfFrame) {
      return ArmAwaiter{p, WaitKind::EndOfFrame, 0};
    }
    std::variant<ArmAwaiter, RoutineAwaiter, PollAwaiter> operator()(const Routine& r) { return RoutineAwaiter{p, r}; }
    std::variant<ArmAwaiter, RoutineAwaiter, PollAwaiter> operator()(const std::shared_ptr<YieldInstruction>& y) {
      return PollAwaiter{p, y};
    }
  };
  return WaitAwaiter{std::visit(Visitor{this}, w)};
}

}  // namespace detail

// An entry counts only if no later Start or Stop raised the generation and the host still has the
// epoch recorded at the start.
bool Scheduler::Live(const Entry& e) {
  const auto& p = e.routine.h_.promise();
  if (p.done || p.generation != e.generation) return false;
  Behaviour* host = p.host.get();
  return host != nullptr && host->routine_epoch() == p.host_epoch;
}

Routine Scheduler::Start(Behaviour& host, Routine routine) {
  if (!routine.valid() || routine.done() || routine.running()) return routine;
  if (!host.gameObject()->activeInHierarchy()) {
    Debug::LogWarning("a routine cannot start on the inactive object \"" + host.gameObject()->name() + "\"");
    return routine;
  }
  auto& p = routine.h_.promise();
  ++p.generation;  // any entry left from an earlier start is stale now
  p.host = &host;
  p.host_epoch = host.routine_epoch();
  p.wait = detail::WaitKind::None;
  p.awaited = Routine();
  p.poll.reset();
  const uint32_t generation = p.generation;
  Resume(routine);
  // A routine that stopped (or restarted) itself during its first run is not scheduled again.
  if (!routine.done() && p.generation == generation) Route(Routine(routine));
  return routine;
}

// Raising the generation makes the filed entry stale without touching the lists. A routine that
// stops itself still runs on to its next suspension and is then not filed again.
void Scheduler::Stop(const Routine& routine) {
  if (!routine.valid()) return;
  auto& p = routine.h_.promise();
  ++p.generation;
  p.scheduled = false;
}

void Scheduler::Resume(Routine& routine) {
  Routine keep = routine;  // the routine may drop the last outside reference to itself
  auto& p = keep.h_.promise();
  p.executing = true;
  // The old wait must be cleared before resuming, because the next co_await writes these same
  // fields during resume().
  p.wait = detail::WaitKind::None;
  p.awaited = Routine();
  p.poll.reset();
  keep.h_.resume();
  p.executing = false;
  if (p.done) p.scheduled = false;
}

void Scheduler::Route(Routine&& routine) {
  auto& p = routine.h_.promise();
  p.scheduled = true;
  if (p.wait == detail::WaitKind::EndOfFrame) {
    p.armed_in_end_of_frame = in_end_of_frame_;
    end_of_frame_.push_back({std::move(routine), p.generation});
  } else {
    frame_.push_back({std::move(routine), p.generation});
  }
}

// Compacts the list in place while walking it. With A, B and C listed, where B finishes and C
// starts D, A and C land at 0 and 1, D moves from 3 to 2, and the size becomes 3. D is not visited
// in this call because count was read first.
void Scheduler::RunFramePhase(int frame, double time, double realTime) {
  const size_t count = frame_.size();
  size_t keep = 0;
  for (size_t i = 0; i < count; ++i) {
    // Moved to a local because a resumed routine may start others, and their push_back can
    // reallocate frame_.
    Entry e = std::move(frame_[i]);
    if (!Live(e)) {
      // Only the current entry may clear the flag. After a restart the flag belongs to the newer
      // entry, and clearing it would make a scheduled routine read as not running.
      if (e.routine.h_.promise().generation == e.generation) e.routine.h_.promise().scheduled = false;
      continue;
    }
    auto& p = e.routine.h_.promise();
    bool due = false;
    switch (p.wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::NextFrame:
        // A wait armed in frame 10 is due in frame 11 at the earliest, even when it asks for zero
        // seconds.
        due = p.armed_frame < frame;
        break;
      case detail::WaitKind::ScaledTime:
        due = p.armed_frame < frame && time >= p.until;
        break;
      case detail::WaitKind::RealTime:
        due = p.armed_frame < frame && realTime >= p.until;
        break;
      case detail::WaitKind::Routine:
        // There is no frame check here: if the awaited routine finished earlier in this walk, the
        // waiter goes on in the same frame.
        due = !p.awaited.valid() || p.awaited.done();
        break;
      case detail::WaitKind::Poll:
        due = !p.poll || !p.poll->keepWaiting();
        break;
      case detail::WaitKind::EndOfFrame:
        due = false;
        break;
    }
    if (!due) {
      frame_[keep++] = std::move(e);
      continue;
    }
    Resume(e.routine);
    if (!Live(e)) continue;  // finished, or stopped (or restarted) from inside
    if (p.wait == detail::WaitKind::EndOfFrame) {
      Route(std::move(e.routine));
    } else {
      frame_[keep++] = std::move(e);
    }
  }
  // Routines routed here during the walk sit behind `count`; close the gap.
  for (size_t i = count; i < frame_.size(); ++i) frame_[keep++] = std::move(frame_[i]);
  frame_.resize(keep);
}

void Scheduler::RunEndOfFramePhase(int frame) {
  in_end_of_frame_ = true;
  // Taken out first, so a routine that waits for the end of frame again lands in the member list
  // and is not resumed twice in this call.
  std::vector<Entry> entries = std::move(end_of_frame_);
  end_of_frame_.clear();
  for (auto& e : entries) {
    if (!Live(e)) continue;
    auto& p = e.routine.h_.promise();
    // A wait armed inside the end-of-frame phase of frame 10 is held back if the phase runs again
    // for frame 10, and is due in frame 11. One armed earlier in frame 10 has the flag false and
    // runs at the end of that frame.
    if (p.armed_in_end_of_frame && p.armed_frame == frame) {
      end_of_frame_.push_back(std::move(e));
      continue;
    }
    Resume(e.routine);
    if (Live(e)) Route(std::move(e.routine));
  }
  in_end_of_frame_ = false;
}

void Scheduler::Clear() {
  // Releasing a routine can run destructors that start or stop routines; take the lists first.
  auto a = std::move(frame_);
  auto b = std::move(end_of_frame_);
  frame_.clear();
  end_of_frame_.clear();
}

}  // namespace engine
