/*
 * Stores changed layout settings and, while the component is active, queues a rebuild for its
 * rectangle.
 */
#include "engine/ui/layout/layout_element.h"

#include <cmath>

#include "engine/ui/layout/layout_rebuilder.h"

namespace engine {

template <class V>
void LayoutElement::Set(V& field, V value) {
  if constexpr (std::is_floating_point_v<V>) {
    // NaN or infinity is ignored and the old value stays; NaN would also never pass the equality
    // test below.
    if (!std::isfinite(value)) return;
  }
  if (field == value) return;
  field = value;
  SetDirty();
}

template void LayoutElement::Set(bool&, bool);
template void LayoutElement::Set(float&, float);
template void LayoutElement::Set(int&, int);

void LayoutElement::SetDirty() {
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

}  // namespace engine
