// Routines: work that spans frames, written as C++20 coroutines returning `Routine`.
//
//   engine::Routine Fade(Sprite* s) { for (...) { ...; co_await engine::NextFrame{}; } }
//   behaviour->StartCoroutine(Fade(s));
//
// A routine does nothing until it is started on a host behaviour; starting runs it to its first
// suspension inside the start call. The engine resumes it once its wait is over, and stops it
// when the host's object is deactivated or the host is destroyed. A stopped routine that some
// holder still references keeps its place and can be started again: it then goes on at once
// from where it stopped. An exception escaping a routine ends it and is logged. Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Behaviour;

// Anything a routine can wait on that is polled each frame.
class YieldInstruction {
 public:
  virtual ~YieldInstruction() = default;
  virtual bool keepWaiting() const = 0;
};

// An operation that finishes in a later frame (scene loads, bundle loads, web requests).
class AsyncOperation : public YieldInstruction {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  bool keepWaiting() const override { return !done_; }
  // Called once when the operation finishes (at once when it already has).
  void OnCompleted(std::function<void(AsyncOperation&)> callback);
  // Scene loads: while false, a loaded scene waits at progress 0.9 and is not built; the loads
  // queued after it wait too.
  bool allowSceneActivation = true;

  // Owner side.
  void SetProgress(float p) { progress_ = p; }
  void Finish();

 private:
  bool done_ = false;
  float progress_ = 0;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

struct NextFrame {};
struct WaitForSeconds {
  double seconds;
};
struct WaitForSecondsRealtime {
  double seconds;
};
struct WaitForEndOfFrame {};

namespace detail {
struct RoutinePromise;
enum class WaitKind : uint8_t { None, NextFrame, ScaledTime, RealTime, EndOfFrame, Routine, Poll };
}  // namespace detail

class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(const Routine& other);
  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
  Routine& operator=(Routine other) noexcept {
    std::swap(h_, other.h_);
    return *this;
  }
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  // Ran to its end (or ended by an exception).
  bool done() const;
  // Started and neither finished nor stopped.
  bool running() const;
  friend bool operator==(const Routine& a, const Routine& b) { return a.h_ == b.h_; }

 private:
  friend struct detail::RoutinePromise;
  friend class Scheduler;
  explicit Routine(Handle h);
  Handle h_{};
};

// A wait in value form, for callers that choose it at run time (scripts). A null instruction
// pointer means the next frame.
using Wait = std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame, Routine,
                          std::shared_ptr<YieldInstruction>>;

namespace detail {

struct ArmAwaiter {
  RoutinePromise* promise;
  WaitKind kind;
  double value;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};

struct RoutineAwaiter {
  RoutinePromise* promise;
  Routine awaited;
  bool await_ready();
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

struct PollAwaiter {
  RoutinePromise* promise;
  std::shared_ptr<YieldInstruction> instruction;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

struct RoutinePromise {
  int refs = 0;
  bool done = false;
  bool executing = false;
  bool scheduled = false;
  WaitKind wait = WaitKind::None;
  bool armed_in_end_of_frame = false;
  int armed_frame = 0;
  double until = 0;
  uint32_t generation = 0;
  uint32_t host_epoch = 0;
  Ref<Behaviour> host;
  Routine awaited;
  std::shared_ptr<YieldInstruction> poll;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept {
    done = true;
    return {};
  }
  void return_void() {}
  void unhandled_exception();

  ArmAwaiter await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0}; }
  ArmAwaiter await_transform(WaitForSeconds w) { return {this, WaitKind::ScaledTime, w.seconds}; }
  ArmAwaiter await_transform(WaitForSecondsRealtime w) { return {this, WaitKind::RealTime, w.seconds}; }
  ArmAwaiter await_transform(WaitForEndOfFrame) { return {this, WaitKind::EndOfFrame, 0}; }
  RoutineAwaiter await_transform(Routine r) { return {this, std::move(r)}; }
  PollAwaiter await_transform(std::shared_ptr<YieldInstruction> y) { return {this, std::move(y)}; }
  template <class T, class = std::enable_if_t<std::is_base_of_v<YieldInstruction, T>>>
  PollAwaiter await_transform(std::shared_ptr<T> y) {
    return {this, std::static_pointer_cast<YieldInstruction>(std::move(y))};
  }
  struct WaitAwaiter;
  WaitAwaiter await_transform(const Wait& w);
};

// Awaits a Wait value by forwarding to the awaiter of the held alternative.
struct RoutinePromise::WaitAwaiter {
  std::variant<ArmAwaiter, RoutineAwaiter, PollAwaiter> inner;
  bool await_ready() {
    return std::visit([](auto& a) { return a.await_ready(); }, inner);
  }
  void await_suspend(std::coroutine_handle<> h) {
    std::visit([h](auto& a) { a.await_suspend(h); }, inner);
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes the routines of one engine. Owned by the engine.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts `routine` on `host`; see the file comment. Returns the same routine as its handle.
  Routine Start(Behaviour& host, Routine routine);
  // Stops a routine; it is never resumed again unless started anew.
  static void Stop(const Routine& routine);

  // The per-frame resumption (after the updates) and the end-of-frame resumption.
  void RunFramePhase(int frame, double time, double realTime);
  void RunEndOfFramePhase(int frame);
  void Clear();
  size_t size() const { return frame_.size() + end_of_frame_.size(); }

 private:
  struct Entry {
    Routine routine;
    uint32_t generation;
  };
  void Resume(Routine& routine);
  void Route(Routine&& routine);
  static bool Live(const Entry& e);

  std::vector<Entry> frame_;
  std::vector<Entry> end_of_frame_;
  bool in_end_of_frame_ = false;
};

}  // namespace engine
