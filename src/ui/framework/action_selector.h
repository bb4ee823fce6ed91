// ActionSelector: a component holding named action ways; selecting one (by index or name) plays
// its actions on the selector's object. A way marked isNeedWaitOrCancel is first offered to the
// script hook with an ActionSelectOp: the hook may hold it over frames (Wait, later Pulse),
// cancel it, or send it to another way by name. Ways played at once call the hook with null.
// A held selection is a routine on the selector and ends with its object: nothing plays then.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "services/queue/callback.h"
#include "ui/framework/action_select_op.h"
#include "ui/framework/action_way.h"

namespace qv {

class ActionSelector : public engine::Behaviour {
 public:
  using SelectHook = Callback<void(std::shared_ptr<ActionSelectOp>)>;

  // Plays the way at `index`; see the file comment. An index without a way plays nothing.
  void Select(int index);
  // Select(IndexOf(actionName)).
  void Select(const std::string& actionName) { Select(_wayList.IndexOf(actionName)); }
  void SelectDefault() { Select(defauActionltIndex); }
  // True when there is no way at `index` or the way is marked to wait or be cancelled.
  bool IsWayNeedWaitOrCancel(int index);

  // The name of the default way, or empty text.
  std::string defaultActionName();
  // Makes the first way of that name the default; an unknown name is logged and changes nothing.
  void set_defaultActionName(const std::string& name);
  ActionWayList& wayList() { return _wayList; }

  void OnDestroy() override { onStartSelect = nullptr; }

  SelectHook onStartSelect;
  int defauActionltIndex = 0;
  ActionWayList _wayList;

 private:
  engine::Routine SelectionRoutine(int index);
};

}  // namespace qv
