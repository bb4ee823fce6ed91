#include "ui/framework/custom_event_record.h"

namespace qv {

void CustomEventRecord::Fire(const std::string& name, const CustomEventHook& hook) {
  if (Fired(name) || !hook) return;
  // The hook may reset the record while it runs; its answer is stored afterwards.
  const bool answer = hook(name);
  _record[name] = answer;
}

void CustomEventRecord::Reset(const std::string& name) {
  if (name.empty()) {
    _record.clear();
    return;
  }
  _record[name] = false;
}

bool CustomEventRecord::Fired(const std::string& name) const {
  auto it = _record.find(name);
  return it != _record.end() && it->second;
}

}  // namespace qv
