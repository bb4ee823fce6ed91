// The fixture of the web tests: a fresh engine and a loopback server, and a wait that runs
// frames until a request is done.
#pragma once

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/web/web_request.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace qvtest {

class WebTest : public EngineTest {
 protected:
  // The engine goes first: it closes its connections, so the server stops without waiting
  // for them to idle out.
  ~WebTest() override { engine_.reset(); }

  // Runs frames (with short real pauses, so the server gets to answer) until the request is
  // done or `realSeconds` have passed; true when it is done.
  bool Await(const engine::WebRequest& request, double realSeconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < until) {
      Frames(1);
      if (request.isDone()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  LoopbackServer server_;
};

}  // namespace qvtest
