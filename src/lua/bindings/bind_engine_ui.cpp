#include "lua/bindings/bind_lists.h"

namespace qv {

// The engine has no canvas UI toolkit yet: its list is empty until it does.
const BindList& BindEngineUI::GetBindList() {
  static const BindList list;
  return list;
}

}  // namespace qv
