/*
 * Combines the canvas groups above a transform into one alpha and two flags, and tells the UI
 * below when a group changes. The combined values come from a shared upward walk and are not
 * stored, so each call sees the tree as it is. Setters of flags notify only on a real change.
 */
#include "engine/ui/canvas/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/ui/rect/ui_notify.h"

namespace engine {

namespace {

// Walks the enabled groups from `t` up, stopping after one that ignores its parents; `visit`
// returns false to stop early.
template <class F>
void ForEachGroupUp(const Transform* t, F&& visit) {
  for (; t != nullptr; t = t->parent()) {
    const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    // A disabled group is skipped entirely, so its ignoreParentGroups does not end the walk
    // either.
    if (g == nullptr || !g->isActiveAndEnabled()) continue;
    if (!visit(*g) || g->ignoreParentGroups()) return;
  }
}

}  // namespace

void CanvasGroup::set_alpha(float a) {
  if (std::isfinite(a)) alpha_ = std::clamp(a, 0.f, 1.f);
}

void CanvasGroup::set_interactable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  Changed();
}

void CanvasGroup::set_blocksRaycasts(bool on) {
  if (on == blocks_raycasts_) return;
  blocks_raycasts_ = on;
  Changed();
}

void CanvasGroup::set_ignoreParentGroups(bool on) {
  if (on == ignore_parent_groups_) return;
  ignore_parent_groups_ = on;
  Changed();
}

// Answers for this group alone; CombinedBlocksRaycasts takes in the groups above.
bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) { return blocks_raycasts_; }

void CanvasGroup::Changed() { NotifyUIBehaviours(*transform(), &UIBehaviour::OnCanvasGroupChanged); }

float CanvasGroup::CombinedAlpha(const Transform* t) {
  float a = 1;
  ForEachGroupUp(t, [&a](const CanvasGroup& g) {
    // A group at 0.5 inside another at 0.5 gives 0.25; without groups the result is 1.
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::CombinedInteractable(const Transform* t) {
  bool on = true;
  // The assignment is also the return value, so the first group that forbids interaction ends the
  // walk.
  ForEachGroupUp(t, [&on](const CanvasGroup& g) { return on = g.interactable(); });
  return on;
}

bool CanvasGroup::CombinedBlocksRaycasts(const Transform* t) {
  bool on = true;
  ForEachGroupUp(t, [&on](const CanvasGroup& g) { return on = g.blocksRaycasts(); });
  return on;
}

}  // namespace engine
