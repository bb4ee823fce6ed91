// Connects the layers below the media players to them: timers play their sounds through the
// audio player. Called once by the program's type set-up (and by tests that need it).
#pragma once

namespace qv {

void InstallMediaHooks();

}  // namespace qv
