// One item of a UITaskQueue: a component on the queue's object or below it that fires its event
// and callback when its turn comes and then holds the sequence for its duration. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "services/queue/sequence_item.h"

namespace qv {

class UITask : public engine::Behaviour, public SequenceItem {
 public:
  // When set and not active in the hierarchy, the item is skipped.
  engine::GameObject* relativeObject() const { return _relativeObject.get(); }
  void set_relativeObject(engine::GameObject* object) { _relativeObject = object; }

  // The item's task step: 0 when skipped (the sequence goes on next frame), else the result.
  float ExecTask();

  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> _relativeObject;
};

}  // namespace qv
