/*
 * Plays bunches of presets on the component's object, looked up by name in a map. The map is the
 * working form and two parallel lists are the saved one, so OnAfterDeserialize must fill the map
 * before a lookup can find anything. Play clears the object's tweens and then goes on as AddPlay
 * does.
 */
#include "anim/presets/tween_animation_player.h"

#include "services/logging/qv_debug.h"

namespace qv::UAnimation {

void TweenAnimationPlayer::Play(const std::string& name) {
  // Runs before the name is looked up, so an unknown name still ends the object's tweens.
  RemoveAllAnimations();
  AddPlay(name);
}

void TweenAnimationPlayer::AddPlay(const std::string& name) {
  const std::string& key = name.empty() ? _defaultAnimation : name;
  const auto it = _animations.find(key);
  if (it == _animations.end()) {
    CDebug::LogError("No animation existed : " + key);
    return;
  }
  // An own handle keeps the bunch alive until its Play returns, even if the map changes meanwhile.
  const BunchPtr bunch = it->second;
  bunch->Play(gameObject());
}

void TweenAnimationPlayer::RemoveAllAnimations() { Tween::RemoveAllAnimations(gameObject()); }

bool TweenAnimationPlayer::AddOnCompleteEvent(const std::string& animationName, const Action& listener) {
  // An empty name does not stand for the default bunch here, as it does in AddPlay.
  const auto it = _animations.find(animationName);
  if (it == _animations.end()) {
    CDebug::LogError("No animation existed : " + animationName);
    return false;
  }
  it->second->onComplete.AddListener(listener);
  return true;
}

void TweenAnimationPlayer::OnAfterDeserialize() {
  _animations.clear();
  if (_keys.size() != _bunches.size()) {
    CDebug::LogError("TweenAnimationPlayer: " + std::to_string(_keys.size()) + " keys for " +
                     std::to_string(_bunches.size()) + " bunches");
  }
  // Three keys and two bunches give two pairs; the third key is left out.
  for (size_t i = 0; i < std::min(_keys.size(), _bunches.size()); ++i) {
    // Null bunches stay out of the map, so the lookups can use what they find without a check.
    if (!_bunches[i]) continue;
    if (!_animations.emplace(_keys[i], _bunches[i]).second)
      CDebug::LogError("TweenAnimationPlayer: the key \"" + _keys[i] + "\" is given twice");
  }
}

void TweenAnimationPlayer::OnBeforeSerialize() {
  _keys.clear();
  _bunches.clear();
  // The map is sorted, so the lists are saved in key order, whatever order they were loaded in.
  for (const auto& [key, bunch] : _animations) {
    _keys.push_back(key);
    _bunches.push_back(bunch);
  }
}

void TweenAnimationPlayer::Start() {
  if (_autoPlay) Play(_defaultAnimation);
}

}  // namespace qv::UAnimation
