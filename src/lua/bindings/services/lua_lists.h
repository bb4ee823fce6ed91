// The base library's typed lists as scripts hold them: shared handles to one host vector, so
// that a list a script passes in is the list the host edits (LoadBundles shrinks the script's
// ListString as bundles load) and a list the host hands out is the host's own. With them their
// comparison (for Sort) and predicate (for Find and the like) callback types. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/queue/callback.h"

namespace qv {

template <class T>
using LuaList = std::shared_ptr<std::vector<T>>;

using ListInt = LuaList<int32_t>;
using ListDouble = LuaList<double>;
using ListString = LuaList<std::string>;

// Negative, zero or positive as a orders before, with or after b.
template <class T>
using ListComparison = Callback<int32_t(T, T)>;
template <class T>
using ListPredicate = Callback<bool(T)>;

}  // namespace qv
