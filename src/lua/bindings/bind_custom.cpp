#include "lua/bindings/bind_lists.h"

namespace qv {

// The program's own classes, in registration order.
const BindList& BindCustom::GetBindList() {
  static const BindList list = {};
  return list;
}

}  // namespace qv
