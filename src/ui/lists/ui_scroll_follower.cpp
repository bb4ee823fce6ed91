/*
 * Keeps the scroll views of a group at one normalised position. Each follower listens to its own
 * value changes from Start to OnDestroy, and beginning a drag makes it the group's current
 * follower, which it stays after the drag ends. A change passes from the follower that moved to
 * the rest of the list, and the group hands itself to its followers in Awake.
 */
#include "ui/lists/ui_scroll_follower.h"

#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

void UIScrollFollower::Start() {
  ScrollRect::Start();
  onValueChanged().AddListener([this](engine::Vector2 p) { OnValueChanged(p); }, this);
}

void UIScrollFollower::OnDestroy() {
  ScrollRect::OnDestroy();
  onValueChanged().RemoveListener(this);
}

void UIScrollFollower::OnBeginDrag(engine::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  if (UIScrollFollowerGroup* group = followerGroup()) group->SelectItem(this);
}

void UIScrollFollower::OnValueChanged(engine::Vector2 p) {
  UIScrollFollowerGroup* group = followerGroup();
  if (group == nullptr || group->followerList.empty()) return;
  UIScrollFollower* current = group->curFollower();
  // A copy: setting a position announces it, and a handler may change the list.
  const std::vector<engine::Ref<UIScrollFollower>> followers = group->followerList;
  for (const auto& ref : followers) {
    UIScrollFollower* follower = ref.get();
    // Each write may raise the target's own value change and so run this again for that follower;
    // skipping the current one keeps such echoes from moving the dragged view.
    if (follower == nullptr || follower == current || follower == this) continue;
    follower->set_horizontalNormalizedPosition(p.x);
    follower->set_verticalNormalizedPosition(p.y);
  }
}

void UIScrollFollowerGroup::Awake() {
  if (followerList.empty()) {
    std::vector<UIScrollFollower*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (UIScrollFollower* follower : found) followerList.emplace_back(follower);
  }
  for (const auto& ref : followerList)
    if (UIScrollFollower* follower = ref.get()) follower->set_followerGroup(this);
}

void UIScrollFollowerGroup::RevertItem() {
  for (const auto& ref : followerList)
    if (UIScrollFollower* follower = ref.get()) follower->set_enabled(true);
}

}  // namespace qv::QuorvanUI
