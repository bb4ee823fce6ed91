#include "services/register_types.h"

#include "engine/core/reflection.h"

namespace qv {

void RegisterServiceTypes() {}

}  // namespace qv
