/*
 * Decides at the item's turn whether it fires; a null related object does not stop it.
 */
#include "services/queue/ui_task.h"

namespace qv {

float UITask::ExecTask() {
  if (_skipTask) return 0;
  if (const engine::GameObject* related = _relativeObject.get(); related && !related->activeInHierarchy()) return 0;
  return Fire();
}

void UITask::OnDestroy() {
  Release();
  _relativeObject.reset();
}

}  // namespace qv
