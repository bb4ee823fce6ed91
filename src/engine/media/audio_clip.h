// Audio clips: named sounds of a known length. The headless engine keeps no samples; sources
// track their playback against the length. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class AudioClip final : public Object {
 public:
  AudioClip(std::string name, double length) : Object(std::move(name)), length_(length < 0 ? 0 : length) {}
  // Seconds; never negative.
  double length() const { return length_; }

 private:
  double length_;
};

// The clips that ship with the application, found by name; they belong to the current engine
// and live as long as it does.
class BuiltinAudioClips {
 public:
  // Adds a clip under `name`; a clip already there of that name is destroyed (its Refs read null).
  static AudioClip* Add(std::string name, double length);
  // The clip of that name, or null.
  static AudioClip* Find(std::string_view name);
};

}  // namespace engine
