// Named tween players in one component: TweenPlayerNew holds a list of TweenPlayerInternal,
// addressed by index or by name; each entry is a player like TweenPlayer, with start and
// complete events and callbacks of its own. An entry without a target plays on the
// component's object. Calls that address a missing entry do nothing. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/players/tween_player_core.h"
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "services/queue/callback.h"
#include "services/queue/event_list.h"

namespace qv::UAnimation {

class TweenPlayerNew;

class TweenPlayerInternal final : public TweenPlayerCore, public std::enable_shared_from_this<TweenPlayerInternal> {
 public:
  std::string _name;
  EventList _completeEvent;
  EventList _startEvent;

  const std::string& name() const { return _name; }
  bool autoPlay() const { return _autoPlay; }
  bool destroyWhenDisable() const { return _destroyWhenDisable; }
  void set_tween(Tween* tween) { _tween = tween; }
  // The own time scale; an own time scale of 0 counts as 1 (and is stored so).
  float timeScale() const { return _timeScale; }
  // Retimes the live tween at once (an inverse run then runs forwards).
  void set_timeScale(float timeScale);
  // The merged time scale, after replacing an own 0 by 1.
  float preferTimeScale();

  void Play() { Play(false); }
  void PlayInverse() { Play(true); }
  // Forward runs raise the start event and call the start callback first, and raise the
  // complete event and call the complete callback when they end (both read then).
  void Play(bool inverse);
  void Stop() { StopTween(); }
  // Drops the listeners and callbacks, then stops.
  void Destroy();
  void SetTweenStartCallBack(Action callback) { _onTweenStart = std::move(callback); }
  void SetTweenCompleteCallBack(Action callback) { _onTweenComplete = std::move(callback); }
  // Plays the UI sound "ui/" + soundName.
  void PlaySound(const std::string& soundName);

 private:
  friend class TweenPlayerNew;
  Action _onTweenStart;
  Action _onTweenComplete;
  engine::Ref<engine::GameObject> owner_;  // the object of the TweenPlayerNew holding the entry
};

class TweenPlayerNew final : public engine::Behaviour {
 public:
  using Entry = std::shared_ptr<TweenPlayerInternal>;

  // Adds an entry (designer data, or code building a player).
  TweenPlayerInternal& Add(std::string name);
  const std::vector<Entry>& entries() const { return _tweenPlayerList; }

  // Null for an index outside the list / a name no entry has (the first of a name wins).
  TweenPlayerInternal* GetTweenPlayerInternal(int index) const;
  TweenPlayerInternal* GetTweenPlayerInternalByName(const std::string& name) const;

  void Play() { Play(0); }
  void Play(int index);
  void Play(const std::string& name);
  void PlayInverse() { PlayInverse(0); }
  void PlayInverse(int index);
  void PlayInverse(const std::string& name);
  void PlayAll();
  void PlayInverseAll();
  // Entry 0 with that duration, forwards.
  void Play_Duration(float duration);
  void Stop() { Stop(0); }
  void Stop(int index);
  void Stop(const std::string& name);
  void StopAll();
  // Every entry's time scale (0 counts as 1).
  void SetTimeScale(float timeScale);
  void SetCompleteCallBack(int index, Action callback);
  void SetCompleteCallBack(const std::string& name, Action callback);
  void SetStartCallBack(int index, Action callback);
  void SetStartCallBack(const std::string& name, Action callback);

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<Entry> _tweenPlayerList;
};

}  // namespace qv::UAnimation
