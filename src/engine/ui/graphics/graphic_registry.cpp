/*
 * Keeps two tables from a canvas to its set of graphics, one for drawing and one for pointer hits.
 * Registration creates a canvas's entry on demand, and removing its last graphic erases the entry.
 * Lookups hand out the stored list by reference.
 */
#include "engine/ui/graphics/graphic_registry.h"

#include "engine/core/engine.h"

namespace engine {

GraphicRegistry& GraphicRegistry::instance() { return Engine::Current().Module<GraphicRegistry>(); }

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
  if (canvas != nullptr && graphic != nullptr) instance().all_[canvas].Add(graphic);
}

// Clears the graphic from both tables, while RegisterGraphicForCanvas fills just one, so
// registering again needs the raycast call too. With no current engine it returns quietly.
void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
  Engine* e = Engine::TryCurrent();
  if (canvas == nullptr || e == nullptr) return;
  auto& r = e->Module<GraphicRegistry>();
  for (Table* table : {&r.all_, &r.raycast_}) {
    auto it = table->find(canvas);
    if (it == table->end()) continue;
    it->second.Remove(graphic);
    // An empty set is dropped so that the table keeps no canvas pointer without graphics.
    if (it->second.empty()) table->erase(it);
  }
}

void GraphicRegistry::RegisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
  if (canvas != nullptr && graphic != nullptr) instance().raycast_[canvas].Add(graphic);
}

void GraphicRegistry::UnregisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
  Engine* e = Engine::TryCurrent();
  if (canvas == nullptr || e == nullptr) return;
  auto& table = e->Module<GraphicRegistry>().raycast_;
  auto it = table.find(canvas);
  if (it == table.end()) return;
  it->second.Remove(graphic);
  if (it->second.empty()) table.erase(it);
}

const std::vector<Graphic*>& GraphicRegistry::Get(const Table& table, const Canvas* canvas) {
  // Static because the result is a reference and must outlive the call.
  static const std::vector<Graphic*> none;
  auto it = table.find(canvas);
  return it == table.end() ? none : it->second.items();
}

// The reference ends with the canvas's entry, so don't hold it across an unregister.
const std::vector<Graphic*>& GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
  return Get(instance().all_, canvas);
}

const std::vector<Graphic*>& GraphicRegistry::GetRaycastableGraphicsForCanvas(const Canvas* canvas) {
  return Get(instance().raycast_, canvas);
}

}  // namespace engine
