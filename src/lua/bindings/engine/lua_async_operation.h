// How operations that finish in a later frame reach scripts: the script object shares the
// operation with its owner, so it sees the operation's progress as it happens. No operation
// (a load the engine refused) reaches scripts as nil.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/routine.h"

namespace qv {

using LuaAsyncOperation = std::optional<std::shared_ptr<engine::AsyncOperation>>;

inline LuaAsyncOperation ToLua(std::shared_ptr<engine::AsyncOperation> op) {
  if (!op) return std::nullopt;
  return op;
}

}  // namespace qv
