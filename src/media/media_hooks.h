// Connects the layers below the media players to them: timers play their sounds through the
// audio player. Called once by the program's type set-up (and by tests that need it).
#pragma once

namespace qv {

void InstallMediaHooks();

// The media components in the type registry (so that scenes and templates can carry them) and
// the asset kinds of clips and videos. Call once at start-up.
void RegisterMediaTypes();

}  // namespace qv
