/*
 * Runs a selection along one of two paths. Select either calls the hook with null and plays the
 * way at once, or starts SelectionRoutine, which hands the hook an op, waits while the op says so
 * and then plays the way the op names. Both hold a Ref to the selector, because the hook may
 * destroy it.
 */
#include "ui/framework/action_selector.h"

#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace qv {

namespace {

// A hook may destroy or deactivate the selector; its selection ends with it.
bool Live(const engine::Ref<ActionSelector>& self) { return self && self->gameObject()->activeInHierarchy(); }

}  // namespace

void ActionSelector::Select(int index) {
  if (IsWayNeedWaitOrCancel(index)) {
    StartCoroutine(SelectionRoutine(index));
    return;
  }
  engine::Ref<ActionSelector> self(this);
  if (onStartSelect) {
    // The hook runs from a copy, since it may replace or clear onStartSelect during the call.
    const SelectHook hook = onStartSelect;
    hook(nullptr);
  }
  if (!self) return;
  if (ActionWay* way = _wayList.GetWay(index)) way->Play(gameObject());
}

engine::Routine ActionSelector::SelectionRoutine(int index) {
  engine::Ref<ActionSelector> self(this);
  auto op = std::make_shared<ActionSelectOp>();
  const ActionWay* way = _wayList.GetWay(index);
  // An index without a way also comes here, as IsWayNeedWaitOrCancel answers true for it, and ends
  // before the hook is called.
  if (way == nullptr) co_return;
  op->selectName = way->name;
  if (onStartSelect) {
    const SelectHook hook = onStartSelect;
    hook(op);
  }
  while (op->keepWaiting()) co_await engine::NextFrame{};
  if (op->isCanceled() || !Live(self)) co_return;
  // The way is looked up anew by name, because the hook may have renamed the choice and the list
  // may have changed during the wait.
  if (ActionWay* chosen = _wayList.FindWayByName(op->selectName)) chosen->Play(gameObject());
}

bool ActionSelector::IsWayNeedWaitOrCancel(int index) {
  const ActionWay* way = _wayList.GetWay(index);
  return way == nullptr || way->isNeedWaitOrCancel;
}

std::string ActionSelector::defaultActionName() {
  const ActionWay* way = _wayList.GetWay(defauActionltIndex);
  return way != nullptr ? way->name : std::string();
}

void ActionSelector::set_defaultActionName(const std::string& name) {
  const int index = _wayList.IndexOf(name);
  if (index < 0) {
    engine::Debug::LogWarning("Can not find action named:" + name);
    return;
  }
  defauActionltIndex = index;
}

}  // namespace qv
