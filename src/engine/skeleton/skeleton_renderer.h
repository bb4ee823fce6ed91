// The world form of the skeletal runtime. A skeleton renderer makes a skeleton from its data
// asset and draws it through the mesh filter and mesh renderer on its object (added when
// missing): each frame after all updates its mesh is rebuilt from the pose, one sub-mesh per run
// of one atlas page, drawn with the renderer's own copy of that page's material. The grey-scale
// amount goes to those copies as "_Grey". The skeleton animation adds an animation state that
// each frame advances by the frame's delta times its time scale and poses the skeleton.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/core/component.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_assets.h"
#include "engine/skeleton/skeleton_mesh.h"

namespace engine {

class SkeletonRenderer : public Behaviour {
 public:
  ~SkeletonRenderer() override;

  SkeletonDataAsset* skeletonDataAsset() const { return data_asset_.get(); }
  // Takes effect at the next Initialize.
  void set_skeletonDataAsset(SkeletonDataAsset* asset) { data_asset_ = asset; }

  // Whether a skeleton is made.
  bool valid() const { return skeleton_ != nullptr; }
  Skeleton* skeleton() const { return skeleton_.get(); }

  // Makes the skeleton from the data asset, in its setup pose; when already valid, only with
  // `overwrite` (the old skeleton goes). Without a data asset the renderer is cleared. Throws
  // std::runtime_error with the reason when the asset's skeleton data does not load; the
  // renderer is cleared then.
  virtual void Initialize(bool overwrite);
  // Drops the skeleton (and what the form keeps with it) and the mesh's content.
  virtual void ClearState();

  // The grey-scale amount: 0 in colour, 1 all grey.
  float grayScale() const { return gray_scale_; }
  float realGrayScale() const { return real_gray_scale_; }
  // Clamps to [0, 1]; a new amount is stored and set as "_Grey" on the renderer's materials.
  void SetSkeletonGrayScale(float scale);
  // The renderer's copy of the data's page material `page`, or null.
  Material* materialInstance(int page) const;
  // The mesh the renderer fills (the mesh filter's).
  Mesh* mesh() const { return mesh_.get(); }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  // The form made its own pose this frame: LateUpdate only builds the mesh.
  void MarkPosed() { posed_ = true; }

 private:
  Ref<SkeletonDataAsset> data_asset_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<Mesh> mesh_;
  std::vector<std::unique_ptr<Material>> materials_;  // one per page of the data
  std::vector<Ref<Material>> drawn_;                  // per sub-mesh, as handed to the mesh renderer
  SkeletonMeshBuilder builder_;
  float gray_scale_ = 0;
  float real_gray_scale_ = 0;
  bool posed_ = false;
};

class SkeletonAnimation final : public SkeletonRenderer {
 public:
  // The state of the skeleton, or null while the renderer is not valid.
  AnimationState* state() const { return state_.get(); }
  // Multiplies the frame's delta before the state gets it.
  float timeScale = 1;
  // Played on track 0 at initialisation when not empty.
  std::string AnimationName;
  bool loop = false;

  // As the renderer's, with a fresh animation state, then the starting animation (an unknown
  // name throws std::invalid_argument; the renderer stays valid).
  void Initialize(bool overwrite) override;
  void ClearState() override;
  void Update() override;

 private:
  std::shared_ptr<AnimationState> state_;
};

}  // namespace engine
