// The structure of Engine::Tick as scripts and tools may inspect it: the frame's phases in the
// order they run, each with the steps it runs in order. Every phase and step has a marker name
// ("FrameLoop.Update", "FrameLoop.Update.ComponentUpdate"). The description follows Tick; the
// loop does not run from it and cannot be changed through it. Any thread (the tree is constant).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One system of the loop: its marker name and the systems it runs, in order.
struct FrameLoopSystem {
  std::string type;
  std::vector<FrameLoopSystem> subSystemList;
};

class FrameLoop {
 public:
  static constexpr size_t kMarkerCount = 21;

  // The loop the engine runs: a root without a type whose systems are the phases.
  static FrameLoopSystem GetDefaultFrameLoop();
  // The engine's loop is fixed, so the current loop is the default one.
  static FrameLoopSystem GetCurrentFrameLoop() { return GetDefaultFrameLoop(); }
  // Every marker name, phases and their steps in loop order.
  static std::span<const char* const> MarkerNames();
};

}  // namespace engine
