// Audio clips: named sounds of a known length. The headless engine keeps no samples; sources
// track their playback against the length. In bundles a clip is stored as kind "audio", a JSON
// object {"length": seconds, "frequency": n, "channels": n} that the content builder writes
// from the WAV header. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class AudioClip final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "audio";

  AudioClip(std::string name, double length, int frequency = 44100, int channels = 1)
      : Object(std::move(name)), length_(length < 0 ? 0 : length), frequency_(frequency), channels_(channels) {}
  // Seconds; never negative.
  double length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

 private:
  double length_;
  int frequency_;
  int channels_;
};

// The clips that ship with the application, found by name; they belong to the current engine
// and live as long as it does.
class BuiltinAudioClips {
 public:
  // Adds a clip under `name`; a clip already there of that name is destroyed (its Refs read null).
  static AudioClip* Add(std::string name, double length);
  // The clip of that name: one added, else the packaged built-in resource "<name>.audio" (the
  // header the packager took from <name>.wav); null when there is none.
  static AudioClip* Find(std::string_view name);
};

}  // namespace engine
