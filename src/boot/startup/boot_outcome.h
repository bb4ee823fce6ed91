// What the boot of one engine came to: the boot driver records the launch of the boot plugin,
// the start-up component the end of the start-up. The client program reads it for its exit
// status. One record an engine (an engine module); main thread only.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace qv {

struct BootOutcome {
  explicit BootOutcome(engine::Engine&) {}

  // The plugin the boot launched last; empty before the first launch.
  std::string bootPlugin;
  // Its launch succeeded: the main script ran without an error.
  bool launched = false;
  // Its main script left a function "main" of its own, which the launch called.
  bool hasMain = false;
  // The scripts ended the start-up (PreLoader.EndPreLoad or OnPreLoadEnd).
  bool startUpEnded = false;

  // The current engine's record.
  static BootOutcome& Current();
};

}  // namespace qv
