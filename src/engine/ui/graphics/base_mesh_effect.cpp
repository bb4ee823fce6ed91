/*
 * Finds the effect's graphic lazily and marks its vertices dirty; without one, nothing happens.
 */
#include "engine/ui/graphics/base_mesh_effect.h"

namespace engine {

Graphic* BaseMeshEffect::graphic() {
  if (!graphic_) graphic_ = GetComponent<Graphic>();
  return graphic_.get();
}

void BaseMeshEffect::Refresh() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace engine
