// The static entry through which the rest of the system plays sounds. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace qv {

class AudioPlayer : public engine::Behaviour {
 public:
  // Plays a sound effect once through the audio manager. A name that does not contain "audio"
  // is a UI sound and is looked up under "audio/main/ui/". Returns the manager's channel number,
  // or -1 when no clip has the name.
  static int PlaySound(const std::string& audioName);
};

}  // namespace qv
