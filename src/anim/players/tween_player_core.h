// What both tween player kinds share: their settings, the merge with an inherited preset, their
// action and event lists, and the building of a fresh tween from all of it. A player owns at
// most one live tween: each play destroys the previous one (it goes at the end of the frame)
// and makes a new one on the target. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/ease_func.h"
#include "anim/ease_func_selector.h"
#include "anim/players/tween_serialized.h"
#include "anim/tween.h"
#include "anim/tween_mode.h"
#include "engine/core/gameobject.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class TweenPlayerCore {
 public:
  // The space explicit positions of the actions are given in: the target's parent's (Local),
  // the world (World) or `_coordiateSpace` (Custom).
  enum class SpaceType { Local = 0, World = 1, Custom = 2 };
  using EventHandler = Callback<void(TweenEventSender)>;

  // --- merged settings --------------------------------------------------------------------------
  // The own duration; with a preset, an own duration of exactly 0 takes the preset's.
  float preferDuration() const;
  // The own ease when chosen (or without a preset), else the preset's.
  EaseFunction preferEaseFunc() const;
  // Own delay plus the preset's.
  float preferDelay() const;
  // The preset's mode when there is a preset.
  TweenMode preferTweenMode() const;
  // Own time scale times the preset's.
  float preferTimeScale() const;
  bool hasInheritedTweenData() const { return static_cast<bool>(_tweenInheritedData); }
  Tween* tween() const { return _tween.get(); }

  float duration() const { return _duration; }
  void set_duration(float seconds) { _duration = seconds; }
  float delay() const { return _delay; }
  void set_delay(float seconds) { _delay = seconds; }
  // Moves the live tween's clock (nothing without one).
  void set_time(float t);
  void set_normalizedTime(float n);

  // --- lists --------------------------------------------------------------------------------------
  int actionCount() const { return static_cast<int>(_actions.size()); }
  int eventCount() const { return static_cast<int>(_events.size()); }
  // Null for an index outside the list.
  TweenActionPtr GetAction(int index) const;
  void AddAction(TweenActionPtr action);
  bool RemoveAction(const TweenActionPtr& action);
  TweenEventPtr GetEvent(int index) const;
  void AddEvent(TweenEventPtr evt);
  // Adds the listener to the first event entry of exactly that time, else to a new entry.
  void AddEvent(float time, const Action& listener);
  bool RemoveEvent(const TweenEventPtr& evt);
  // A handler for the preset's events of that name; a second one for a name is refused (false,
  // logged) and the first stays.
  bool AddEventListener(const std::string& eventName, EventHandler handler);
  void RemoveInheritedData() { _tweenInheritedData = nullptr; }

  // --- designer data ----------------------------------------------------------------------------
  float _duration = 1;
  EaseFuncSelector _ease;
  float _delay = 0;
  TweenMode _mode = TweenMode::Once;
  float _timeScale = 1;
  bool _ignoreSystemTimeScale = false;
  SpaceType _spaceType = SpaceType::Local;
  engine::Ref<engine::Transform> _coordiateSpace;
  std::vector<TweenActionPtr> _actions;
  std::vector<TweenEventPtr> _events;
  bool _autoPlay = false;
  bool _destroyWhenDisable = false;
  engine::Ref<TweenDataObject> _tweenInheritedData;
  engine::Ref<engine::GameObject> _target;

 protected:
  TweenPlayerCore() = default;
  ~TweenPlayerCore() = default;
  TweenPlayerCore(const TweenPlayerCore&) = delete;
  TweenPlayerCore& operator=(const TweenPlayerCore&) = delete;

  // Destroys the live tween (at the end of the frame) and makes the next one on `target`:
  // settings, space, the preset's actions and events, then the own actions and events. The
  // new tween is the live one and is not started yet.
  Tween& MakeTween(engine::GameObject& target, float timeScale);
  // Destroys the live tween and forgets it.
  void StopTween();

  using Handlers = std::map<std::string, EventHandler>;
  // Shared with the preset events of the tweens made, which hold it weakly.
  std::shared_ptr<Handlers> _eventHandlers = std::make_shared<Handlers>();
  engine::Ref<Tween> _tween;

 private:
  void RunAction(Tween& tween, TweenActionSerialized& action) const;
};

}  // namespace qv::UAnimation
