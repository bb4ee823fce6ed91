// An image drawn through several mask textures ("_Mask_1", "_Mask_2", ... of the shader
// `_shaderName`, "UI/UI-Mask-2" by default), each moved and scaled on its own. A component of
// 999999 in SetMaskOffset or SetMaskScale keeps the stored one. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/images/image.h"

namespace qv {

class UIMultiMaskImage : public engine::Image {
 public:
  // The component value that leaves a stored component as it is.
  static constexpr float kKeep = 999999;

  // Ignored for an index outside 0 .. _maskCount - 1 and for an unchanged value.
  void SetMaskOffset(int index, float offsetX, float offsetY);
  void SetMaskScale(int index, float scaleX, float scaleY);

  engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;
  // One entry per mask: offset (0, 0), scale (1, 1).
  void Awake() override;
  // Gives the image a material of `_shaderName` unless it has one.
  void Start() override;

  int _maskCount = 2;
  std::string _shaderName = "UI/UI-Mask-2";

 private:
  // Stores `x`, `y` (999999 keeps a component) into list[index]; false for no change.
  bool Store(std::vector<engine::Vector2>& list, int index, float x, float y);

  std::vector<engine::Vector2> _offsetList;
  std::vector<engine::Vector2> _scaleList;
  engine::Ref<engine::Material> _modifiedMaterial;
};

}  // namespace qv
