// Linked scroll views: every follower of a group copies the normalised position of the one being
// dragged (the group's current follower); until one has begun a drag, every follower's moves
// are copied to all the others. Configured on templates; no script binding. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/controls/scroll_rect.h"

namespace qv::QuorvanUI {

class UIScrollFollowerGroup;

class UIScrollFollower : public engine::ScrollRect {
 public:
  UIScrollFollowerGroup* followerGroup() const { return _followerGroup.get(); }
  void set_followerGroup(UIScrollFollowerGroup* group) { _followerGroup = group; }

  // Begins the drag, then becomes its group's current follower.
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  // Listens to its own value changes.
  void Start() override;
  void OnDestroy() override;

 private:
  // Gives the group's other followers position p (not the current one, not this one).
  void OnValueChanged(engine::Vector2 p);

  engine::Ref<UIScrollFollowerGroup> _followerGroup;
};

class UIScrollFollowerGroup : public engine::Behaviour {
 public:
  // The linked views (editor-set); when empty at creation, every follower below the group,
  // inactive ones included.
  std::vector<engine::Ref<UIScrollFollower>> followerList;

  UIScrollFollower* curFollower() const { return _curFollower.get(); }
  // Makes it the current follower.
  void SelectItem(UIScrollFollower* follower) { _curFollower = follower; }
  // Enables every listed follower.
  void RevertItem();

  // Fills the list when empty and makes this the group of each listed follower.
  void Awake() override;

 private:
  engine::Ref<UIScrollFollower> _curFollower;
};

}  // namespace qv::QuorvanUI
