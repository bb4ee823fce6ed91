// A designer-built tween as a component: settings, stored actions and timed events, optionally
// merged with a shared preset whose actions and named events run first; Play turns it all into
// a fresh tween on the target (by default the player's own object, which then stays the
// target). An inverse run shows the end at once, runs back at speed 1 and never calls the
// completion callback. Main thread only.
#pragma once

#include <string>

#include "anim/players/tween_player_core.h"
#include "engine/core/component.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class TweenPlayer final : public engine::Behaviour, public TweenPlayerCore {
 public:
  using SpaceType = TweenPlayerCore::SpaceType;
  using TweenActionSerialized = UAnimation::TweenActionSerialized;
  using TweenEventSerialized = UAnimation::TweenEventSerialized;
  using TweenFunc = UAnimation::TweenFunc;
  using FuncParam = UAnimation::FuncParam;

  void Play() { Play(false); }
  void PlayInverse() { Play(true); }
  void Play(bool inverse);
  // The completion callback of forward runs, read when a run starts.
  void SetTweenEndEvent(Action callback) { _onTweenComplete = std::move(callback); }
  // Plays a UI sound by short name (a target for editor-configured events).
  void PlaySound(const std::string& soundName);

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override { _onTweenComplete = nullptr; }

 private:
  Action _onTweenComplete;
};

}  // namespace qv::UAnimation
