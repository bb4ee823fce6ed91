#include "services/queue/sequence_item.h"

namespace qv {

void SequenceItem::Release() {
  _taskEvent.RemoveAllListeners();
  _taskCallBack = nullptr;
}

float SequenceItem::Fire() {
  _taskResult = _duration;
  _taskEvent.Invoke();
  if (_taskCallBack) {
    Action running = _taskCallBack;  // the callback may replace itself
    running();
  }
  return _taskResult;
}

}  // namespace qv
