// The usual pass of a mesh effect: the mesh as a triangle stream into `stream` (reused from
// rebuild to rebuild), reworked in place by `rework`, written back as a triangle stream.
#pragma once

#include <vector>

#include "engine/ui/graphics/vertex_helper.h"

namespace qv {

template <class F>
void ReworkTriangleStream(engine::VertexHelper& vertexHelper, std::vector<engine::UIVertex>& stream, F&& rework) {
  vertexHelper.GetUIVertexStream(stream);
  rework(stream);
  vertexHelper.Clear();
  vertexHelper.AddUIVertexTriangleStream(stream);
}

}  // namespace qv
