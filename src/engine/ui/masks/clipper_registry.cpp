/*
 * Keeps the clippers of the current engine and runs them from a callback that the canvas update
 * registry calls after layout, when rectangles have their new sizes.
 */
#include "engine/ui/masks/clipper_registry.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/masks/clipping_interfaces.h"

namespace engine {

ClipperRegistry::ClipperRegistry(Engine&)
    : registry_(CanvasUpdateRegistry::instance()), pass_(registry_.AddAfterLayout([this] { Cull(); })) {}

ClipperRegistry::~ClipperRegistry() { registry_.Remove(pass_); }

ClipperRegistry& ClipperRegistry::instance() { return Engine::Current().Module<ClipperRegistry>(); }

void ClipperRegistry::Register(IClipper* clipper) {
  if (clipper != nullptr) instance().clippers_.Add(clipper);
}

void ClipperRegistry::Unregister(IClipper* clipper) {
  // Uses TryCurrent so that a clipper can still unregister when there is no current engine; the
  // call then does nothing.
  if (Engine* e = Engine::TryCurrent(); e != nullptr && clipper != nullptr)
    e->Module<ClipperRegistry>().clippers_.Remove(clipper);
}

void ClipperRegistry::Cull() {
  const auto& all = clippers_.items();
  for (size_t i = 0; i < all.size(); ++i) all[i]->PerformClipping();
}

}  // namespace engine
