// Thread identity and the shared worker pool.
#pragma once

#include <functional>

namespace engine {

// A small integer naming the calling thread (1, 2, ... in order of first use); never 0.
int CurrentThreadId();

// The process-wide pool of worker threads. Work items run in the order queued, several at once.
class ThreadPool {
 public:
  static void Queue(std::function<void()> work);
  // Number of worker threads.
  static int Size();
};

}  // namespace engine
