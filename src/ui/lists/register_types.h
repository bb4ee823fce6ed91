// The list components in the type registry, so that templates carry them with their designer
// settings. Call once at start-up, after the canvas UI's types (the scroll views below read the
// engine scroll view's fields).
#pragma once

namespace qv {

void RegisterListTypes();

}  // namespace qv
