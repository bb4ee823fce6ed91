// The UTC wall clock and the system tick count as the socket client reads them, on any thread.
// They are the system clocks, except while an engine on a manual clock is attached: then they
// follow that engine (tests that step or jump time move the client's stamps and time-outs with
// it). The attached engine is read directly on its main thread and, elsewhere, through the
// reading that its main thread published last.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace qv::Assets::Network::Utility {

class NetClock {
 public:
  // Milliseconds since 1970-01-01 UTC, never cached.
  static int64_t UtcMilliseconds();
  // Milliseconds since the device started, as a wrapping 32-bit value.
  static int32_t TickCount();

  // Main thread of `e`: follow `e` while it runs on a manual clock (no effect on a real clock).
  static void Attach(engine::Engine& e);
  // Main thread of `e`: stop following `e`; nothing when another engine is attached.
  static void Detach(engine::Engine& e);
  // Main thread: publish the attached engine's current time for the other threads.
  static void Publish();
};

}  // namespace qv::Assets::Network::Utility
