// Fire-once custom events answered by a script hook: a name fires until the hook has answered
// true for it, and a reset lets it fire again. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "services/queue/callback.h"

namespace qv {

// The hook that answers a custom event: true records the event as fired.
using CustomEventHook = Callback<bool(const std::string&)>;

class CustomEventRecord {
 public:
  // Asks `hook` about `name` unless the record holds true for it, and stores the answer; without
  // a hook nothing is recorded.
  void Fire(const std::string& name, const CustomEventHook& hook);
  // An empty name clears the whole record; otherwise the name may fire again.
  void Reset(const std::string& name);
  // Whether `name` is recorded as fired.
  bool Fired(const std::string& name) const;

 private:
  std::map<std::string, bool, std::less<>> _record;
};

}  // namespace qv
