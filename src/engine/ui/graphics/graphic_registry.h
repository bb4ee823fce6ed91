// Which graphics draw in which canvas, and which of them pointers can hit: the lists the event
// system's raycasts walk. Graphics keep their entries up to date as they are enabled, disabled,
// moved to another canvas or made (non-)targets; adding and removing are O(1). One registry per
// engine. Main thread only.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/ui/rect/indexed_set.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;

class GraphicRegistry {
 public:
  explicit GraphicRegistry(Engine&) {}
  static GraphicRegistry& instance();

  static void RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
  static void UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
  static void RegisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic);
  static void UnregisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic);
  // In no particular order; empty for a canvas without graphics.
  static const std::vector<Graphic*>& GetGraphicsForCanvas(const Canvas* canvas);
  static const std::vector<Graphic*>& GetRaycastableGraphicsForCanvas(const Canvas* canvas);

 private:
  using Table = std::unordered_map<const Canvas*, IndexedSet<Graphic>>;
  static const std::vector<Graphic*>& Get(const Table& table, const Canvas* canvas);
  Table all_;
  Table raycast_;
};

}  // namespace engine
