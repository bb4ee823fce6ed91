// The engine fixture of the socket client's suites: a fresh engine on a manual clock, plus a way
// to run frames while real sockets deliver on their own threads.
#pragma once

#include <chrono>
#include <thread>

#include "support/engine_test.h"

namespace qvtest {

class NetEngineTest : public EngineTest {
 protected:
  // Runs frames of `frameSeconds` until `done` holds; false once `limit` of real time passed.
  template <class F>
  bool FramesUntil(F&& done, std::chrono::milliseconds limit = std::chrono::seconds(5), double frameSeconds = 0.001) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1, frameSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

}  // namespace qvtest
