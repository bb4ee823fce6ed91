// The wait object handed to an action selector's hook for ways that wait or may be cancelled:
// besides holding, releasing or cancelling the selection, the hook may change which way plays.
// Main thread only.
#pragma once

#include <string>

#include "ui/framework/ui_action_op.h"

namespace qv {

class ActionSelectOp : public UIActionOp {
 public:
  ActionSelectOp() = default;

  // The name of the way that will play.
  std::string selectName;
};

}  // namespace qv
