// The designer components in the type registry (so that scenes and templates can carry them,
// with their persisted calls) and their types among those persisted calls can name. Call once
// at start-up.
#pragma once

namespace qv {

void RegisterDesignerTypes();

}  // namespace qv
