#include "anim/action_value.h"

#include "anim/lerp.h"

namespace qv::UAnimation {

void ValueTo::Setup(float from, float to, ValueCallback onValueUpdate) {
  _from = from;
  _to = to;
  _onValueUpdate = std::move(onValueUpdate);
}

void ValueTo::Update(float transTime, float) {
  if (!_onValueUpdate) return;
  const ValueCallback callback = _onValueUpdate;  // it may set the action up anew while it runs
  callback(Lerp(_from, _to, transTime));
}

}  // namespace qv::UAnimation
