// The UI form of the skeletal runtime: a maskable graphic that draws a skeleton inside a
// canvas, in the graphic's local space (skeleton units are canvas units), tinted by the
// graphic's colour. It keeps the page textures it was initialised with, so resetting its data
// asset afterwards does not take them away. Each frame it
// advances its animation state by the frame's delta times its time scale, poses the skeleton
// and marks its mesh for rebuilding; the mesh has one sub-mesh per run of one atlas page.
//
// Materials. Whenever its material is rebuilt, the material of the ordinary masking step is
// copied into the graphic's own material for each page (made once, then refreshed by copying
// all properties); on it "_MainTex" is the page's texture, "UI_GREY" is enabled exactly when
// isGray is set, "UI_GLOW" exactly when isHighLight is set, and "ALPHA_FLAG" exactly when the
// graphic has an alpha texture, "_AlphaTex" then holding it. The default material is
// "UI/Default-Advanced", which draws those keywords. Initialising takes the alpha texture from
// the first material of the first atlas when that one has "ALPHA_FLAG".
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_assets.h"
#include "engine/skeleton/skeleton_mesh.h"
#include "engine/ui/masks/maskable_graphic.h"

namespace engine {

class SkeletonGraphic final : public MaskableGraphic {
 public:
  ~SkeletonGraphic() override;

  SkeletonDataAsset* skeletonDataAsset() const { return data_asset_.get(); }
  // Takes effect at the next Initialize.
  void set_skeletonDataAsset(SkeletonDataAsset* asset) { data_asset_ = asset; }

  // Played on track 0 at initialisation when not empty.
  std::string startingAnimation;
  bool startingLoop = false;
  // Multiplies the frame's delta before the state gets it.
  float timeScale = 1;
  // Read when the material is rebuilt (SetMaterialDirty).
  bool isGray = false;
  bool isHighLight = false;
  Texture* alphaTexture() const { return _alphaTexture.get(); }

  bool IsValid() const { return skeleton_ != nullptr; }
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }

  // Makes skeleton and state from the data asset (when already valid, only with `overwrite`),
  // takes the alpha texture, starts the starting animation and tells the rebuild listeners.
  // Without a data asset the graphic is cleared. Throws std::runtime_error with the reason
  // when the skeleton data does not load (the graphic is cleared), and std::invalid_argument
  // for a starting animation the data lacks (the graphic is valid, nothing plays).
  void Initialize(bool overwrite);
  // Drops skeleton, state and mesh content.
  void Clear();

  // Called after every Initialize that made a skeleton; the id removes the listener.
  int AddRebuildListener(std::function<void(SkeletonGraphic&)> listener);
  void RemoveRebuildListener(int id);

  Material* defaultMaterial() const override;
  // The first page's texture.
  Texture* mainTexture() const override;
  // The graphic's own material of page `page`, or null before the first material rebuild.
  Material* pageMaterial(int page) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void UpdateGeometry() override;
  void UpdateMaterial() override;

 private:
  Ref<SkeletonDataAsset> data_asset_;
  std::unique_ptr<Skeleton> skeleton_;
  std::shared_ptr<AnimationState> state_;
  Ref<Texture> _alphaTexture;
  std::vector<Ref<Texture>> page_textures_;  // per page of the data, taken at initialisation
  Mesh mesh_{"Skeleton Graphic Mesh"};
  SkeletonMeshBuilder builder_;
  std::vector<int> drawn_pages_;                      // the page of each sub-mesh handed over
  std::vector<std::unique_ptr<Material>> materials_;  // the graphic's own, one per page
  std::vector<std::pair<int, std::function<void(SkeletonGraphic&)>>> rebuild_listeners_;
  int next_listener_id_ = 1;
};

}  // namespace engine
