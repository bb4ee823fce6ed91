// Connects the layers below the platform bridge to it: the utilities ask the SDK object for the
// device id. Called once by the program's type set-up (and by tests that need it).
#pragma once

namespace qv {

void InstallPlatformHooks();

}  // namespace qv
