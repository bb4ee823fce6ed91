// A canvas group: alpha, interaction and ray blocking for a whole subtree. Groups combine down
// the tree: alphas multiply and the flags must all allow, up to and including a group that
// ignores its parents. The renderer reads alpha when it draws (changing it rebuilds nothing);
// changes of the flags tell the UI below (OnCanvasGroupChanged). Main thread only.
#pragma once

#include "engine/ui/canvas/canvas_raycast_filter.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Transform;

class CanvasGroup final : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  // Clamped to [0, 1]; non-finite values are refused.
  float alpha() const { return alpha_; }
  void set_alpha(float a);
  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  bool blocksRaycasts() const { return blocks_raycasts_; }
  void set_blocksRaycasts(bool on);
  bool ignoreParentGroups() const { return ignore_parent_groups_; }
  void set_ignoreParentGroups(bool on);

  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

  // The combined settings of the enabled groups at and above `t`.
  static float CombinedAlpha(const Transform* t);
  static bool CombinedInteractable(const Transform* t);
  static bool CombinedBlocksRaycasts(const Transform* t);

  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }
  void OnTransformParentChanged() override { Changed(); }

 private:
  void Changed();
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

}  // namespace engine
