// A control's value-changed handlers may set the value again, which announces again, and so
// on. This bounds the nesting: past kMaxDepth announcements in progress a change is kept but
// not announced (logged), so handlers that keep changing the value end instead of overflowing
// the stack. Main thread only.
#pragma once

#include <string>

#include "engine/core/log.h"

namespace engine {

class NestedAnnouncements {
 public:
  static constexpr int kMaxDepth = 8;

  // Runs `announce` unless kMaxDepth announcements are in progress. `announce` may destroy the
  // control that holds this (its memory stays until the end of the frame).
  template <class F>
  void Announce(const std::string& control, F&& announce) {
    if (depth_ >= kMaxDepth) {
      Debug::LogError(control + ": the value changed again inside " + std::to_string(kMaxDepth) +
                      " nested value-changed handlers; this change is not announced");
      return;
    }
    struct Depth {
      int& depth;
      explicit Depth(int& d) : depth(d) { ++depth; }
      ~Depth() { --depth; }
    } scope(depth_);
    announce();
  }

 private:
  int depth_ = 0;
};

}  // namespace engine
