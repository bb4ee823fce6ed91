// A minimal one-shot player for designer-built scenes: one per scene set, with the audio
// listener it makes sure of. Plays clips overlapping on its own audio source. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

namespace qv::UDesign {

class SoundPlayer : public engine::Behaviour {
 public:
  // Makes sure of a listener, then: the live player, else one in the loaded scenes, else a new
  // object "SoundPlayer". Kept across scene loads.
  static SoundPlayer* Instance();
  // The remembered listener while alive, else one in the loaded scenes, else a new object
  // "AudioListener" with one.
  static engine::AudioListener* EnsureListener();
  // Plays `clip` once on the player's source, beside earlier one-shots.
  static void Play(engine::AudioClip* clip);

  // The audio source on the player's object (null on a duplicate player).
  engine::AudioSource* source() const;

  // The first player registers itself; a second one logs an error and stays inert.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qv::UDesign
