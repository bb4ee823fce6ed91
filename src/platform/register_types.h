// Makes the platform bridge's components known to scene and template documents (a designer may
// place the SDK objects in a scene). Called once by the program's type set-up.
#pragma once

namespace qv {

void RegisterPlatformTypes();

}  // namespace qv
