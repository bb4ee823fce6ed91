// Layer names of the project: 32 layers, some of them named ("Default" is layer 0; a project
// names the others in its settings, tests through SetLayerName). Objects carry a layer number
// and cameras draw the layers of their culling mask. The names belong to the current engine.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  // The layer named `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The name of `layer`; empty for an unnamed layer or a number outside 0..31.
  static std::string LayerToName(int layer);
  // Names `layer` (the project's settings do this); an empty name unnames it. Numbers outside
  // 0..31 are ignored.
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
