/*
 * Gives threads small ids and runs queued work on detached workers, which sleep on a condition
 * variable and share one mutex-guarded queue.
 */
#include "engine/core/thread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

int CurrentThreadId() {
  static std::atomic<int> next{1};
  // Initialised once per thread, on its first call. Relaxed order is enough because the ids only
  // need to be distinct.
  thread_local int id = next.fetch_add(1, std::memory_order_relaxed);
  return id;
}

namespace {

class Pool {
 public:
  explicit Pool(int n) {
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Run(); });
    for (auto& w : workers_) w.detach();  // lives for the whole process
  }
  void Queue(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(work));
    }
    wake_.notify_one();
  }
  int size() const { return static_cast<int>(workers_.size()); }

 private:
  void Run() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !queue_.empty(); });
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs with the lock released, so other workers can take items meanwhile and the work may
      // itself call Queue without deadlock.
      work();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
};

Pool& pool() {
  // Never deleted, since the detached workers use its mutex and queue until the process ends. A
  // reported concurrency of 0 (unknown) gives 4 workers, and 32 gives 16.
  static Pool* p = new Pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 4, 16));
  return *p;
}

}  // namespace

void ThreadPool::Queue(std::function<void()> work) { pool().Queue(std::move(work)); }
int ThreadPool::Size() { return pool().size(); }

}  // namespace engine
