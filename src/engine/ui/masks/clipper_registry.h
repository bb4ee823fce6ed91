// The clippers of one engine: every enabled rectangle mask computes its clip once a frame,
// after layout and before the graphics rebuild. Registering and unregistering are O(1).
// Main thread only.
#pragma once

#include "engine/ui/rect/indexed_set.h"

namespace engine {

class CanvasUpdateRegistry;
class Engine;
class IClipper;

class ClipperRegistry {
 public:
  explicit ClipperRegistry(Engine& engine);
  ~ClipperRegistry();
  ClipperRegistry(const ClipperRegistry&) = delete;
  ClipperRegistry& operator=(const ClipperRegistry&) = delete;

  static ClipperRegistry& instance();
  static void Register(IClipper* clipper);
  static void Unregister(IClipper* clipper);
  // Runs every clipper's PerformClipping.
  void Cull();

 private:
  CanvasUpdateRegistry& registry_;
  int pass_;
  IndexedSet<IClipper> clippers_;
};

}  // namespace engine
