// Plays named bunches of preset assets on its own object: Play replaces the object's tweens,
// AddPlay adds to them. The bunches are designer data, saved as two parallel lists of keys and
// bunches. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/presets/tween_animation.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class TweenAnimationPlayer final : public engine::Behaviour, public engine::SerializationCallbackReceiver {
 public:
  using BunchPtr = std::shared_ptr<TweenAnimationBunch>;

  // Removes the object's tweens, then AddPlay.
  void Play(const std::string& name);
  // Plays the bunch of that name (the default one for an empty name) alongside the running
  // tweens; "No animation existed : " and the name are logged when there is none.
  void AddPlay(const std::string& name);
  void RemoveAllAnimations();
  // Adds a listener to that bunch's completion; false (logged) when there is no such bunch.
  bool AddOnCompleteEvent(const std::string& animationName, const Action& listener);

  // Rebuilds the map from the lists: pairs up to the shorter list, the first of a key wins;
  // mismatches are logged. Saving refills the lists from the map.
  void OnAfterDeserialize() override;
  void OnBeforeSerialize() override;

  void Start() override;

  bool _autoPlay = false;
  std::string _defaultAnimation;
  std::vector<std::string> _keys;
  std::vector<BunchPtr> _bunches;

 private:
  std::map<std::string, BunchPtr> _animations;
};

}  // namespace qv::UAnimation
