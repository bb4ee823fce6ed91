/*
 * Merges a player's own settings with those of its preset and builds tweens from them. MakeTween
 * replaces the live tween, applies the merged settings and the space, then replays the stored
 * actions through RunAction and attaches the events, the preset's before the player's own. Stored
 * calls are made by the installed TweenCallBinder, and preset events reach the handlers given to
 * AddEventListener by name when they fire.
 */
#include "anim/players/tween_player_core.h"

#include "anim/players/list_access.h"
#include "anim/players/tween_call_binder.h"
#include "engine/core/log.h"

namespace qv::UAnimation {

using list_access::RemoveShared;
using list_access::SharedAt;

// With a preset of 2 seconds, an own duration of 0 gives 2 and one of 0.5 gives 0.5. The own
// duration starts at 1, so it has to be set to 0 for the preset's to apply.
float TweenPlayerCore::preferDuration() const {
  const TweenDataObject* preset = _tweenInheritedData.get();
  return preset != nullptr && _duration == 0 ? preset->tweenData.duration() : _duration;
}

EaseFunction TweenPlayerCore::preferEaseFunc() const {
  const TweenDataObject* preset = _tweenInheritedData.get();
  if (preset == nullptr || _ease.hasFunc()) return _ease.func();
  return preset->tweenData.easeFunction();
}

// An own delay of 0.5 with a preset delay of 1 gives 1.5.
float TweenPlayerCore::preferDelay() const {
  const TweenDataObject* preset = _tweenInheritedData.get();
  return preset != nullptr ? _delay + preset->tweenData.delay() : _delay;
}

TweenMode TweenPlayerCore::preferTweenMode() const {
  const TweenDataObject* preset = _tweenInheritedData.get();
  return preset != nullptr ? preset->tweenData.tweenMode() : _mode;
}

// MakeTween does not call this itself: it uses the time scale its caller passes, which
// TweenPlayer::Play takes from here.
float TweenPlayerCore::preferTimeScale() const {
  const TweenDataObject* preset = _tweenInheritedData.get();
  return preset != nullptr ? _timeScale * preset->tweenData.timeScale() : _timeScale;
}

void TweenPlayerCore::set_time(float t) {
  if (Tween* live = _tween.get()) live->set_currentTime(t);
}

void TweenPlayerCore::set_normalizedTime(float n) {
  if (Tween* live = _tween.get()) live->set_normalizedTime(n);
}

TweenActionPtr TweenPlayerCore::GetAction(int index) const { return SharedAt(_actions, index); }
void TweenPlayerCore::AddAction(TweenActionPtr action) {
  if (action) _actions.push_back(std::move(action));
}
bool TweenPlayerCore::RemoveAction(const TweenActionPtr& action) { return RemoveShared(_actions, action); }
TweenEventPtr TweenPlayerCore::GetEvent(int index) const { return SharedAt(_events, index); }
void TweenPlayerCore::AddEvent(TweenEventPtr evt) {
  if (evt) _events.push_back(std::move(evt));
}
bool TweenPlayerCore::RemoveEvent(const TweenEventPtr& evt) { return RemoveShared(_events, evt); }

void TweenPlayerCore::AddEvent(float time, const Action& listener) {
  for (const TweenEventPtr& entry : _events) {
    // An exact float comparison: times that differ in the last bit get separate entries.
    if (entry->_time == time) {
      entry->_event.AddListener(listener);
      return;
    }
  }
  auto entry = std::make_shared<TweenEventSerialized>();
  entry->_time = time;
  entry->_event.AddListener(listener);
  _events.push_back(std::move(entry));
}

bool TweenPlayerCore::AddEventListener(const std::string& eventName, EventHandler handler) {
  // emplace alone would also keep the first handler; the test is there to log and report the
  // refusal.
  if (_eventHandlers->count(eventName) > 0) {
    engine::Debug::LogError("TweenPlayer: an event handler for \"" + eventName + "\" is already added");
    return false;
  }
  _eventHandlers->emplace(eventName, std::move(handler));
  return true;
}

void TweenPlayerCore::StopTween() {
  if (Tween* live = _tween.get()) live->Destroy();
  // The tween itself goes at the end of the frame; clearing the reference makes tween() null at
  // once.
  _tween = nullptr;
}

void TweenPlayerCore::RunAction(Tween& tween, TweenActionSerialized& action) const {
  TweenCallBinder* binder = TweenCallBinder::Current();
  if (binder == nullptr) {
    engine::Debug::LogError("TweenPlayer: stored calls cannot be made here; action skipped: " + action._typename);
    return;
  }
  const ActionType* type = binder->GetType(action._typename);
  if (type == nullptr) return;  // logged by the binder
  // Fetched once, so the stored calls below all work on the same action, in stored order.
  IAction& target = tween.GetAction(*type);
  // The result is ignored: a call that fails does not stop the ones after it.
  for (TweenFunc& func : action._funcs) binder->InvokeAt(target, func);
}

Tween& TweenPlayerCore::MakeTween(engine::GameObject& target, float timeScale) {
  if (Tween* previous = _tween.get()) previous->Destroy();
  Tween& tween = *Tween::Make(&target);
  tween.Duration(preferDuration())
      .Ease(preferEaseFunc())
      .Delay(preferDelay())
      .Mode(preferTweenMode())
      .IgnoreSystemTimeScale(_ignoreSystemTimeScale)
      .TimeScale(timeScale);
  // Set before the stored actions run, so the space is in place when their setters are called.
  // Custom without a space object leaves the new tween's space as it was made.
  switch (_spaceType) {
    case SpaceType::Custom:
      if (engine::Transform* space = _coordiateSpace.get()) tween.SetMatrixSpace(space);
      break;
    case SpaceType::World:
      tween.SetMatrixWorld();
      break;
    case SpaceType::Local:
      tween.SetMatrixLocal();
      break;
  }
  if (const TweenDataObject* preset = _tweenInheritedData.get()) {
    // Copies: a call may change the preset's lists.
    const std::vector<TweenActionPtr> actions = preset->tweenData._actions;
    for (const TweenActionPtr& action : actions) RunAction(tween, *action);
    // No stored call runs in this loop, so the list is walked without a copy. The sender is
    // captured by value, and the event no longer depends on the preset's list.
    for (const TweenEventSenderPtr& sender : preset->tweenData._events) {
      // The handler is looked up when the event fires, so handlers added after Play count;
      // the handlers go with the player.
      std::weak_ptr<Handlers> handlers = _eventHandlers;
      tween.AddEvent(sender->time(), [handlers, sender] {
        // The lock keeps the handler map alive during the call, even if the handler destroys the
        // player.
        const std::shared_ptr<Handlers> live = handlers.lock();
        if (!live) return;
        const auto handler = live->find(sender->eventName());
        if (handler == live->end() || !handler->second) return;
        const EventHandler call = handler->second;  // it may change the handlers
        call(*sender);
      });
    }
  }
  // Copied for the same reason as the preset's list: a stored call that adds or removes actions
  // would invalidate the loop's iterators.
  const std::vector<TweenActionPtr> own = _actions;
  for (const TweenActionPtr& action : own) RunAction(tween, *action);
  // The time is read now, but the entry is shared with the closure and invoked when the event
  // fires. Entries added to the list later are not part of this tween.
  for (const TweenEventPtr& entry : _events) tween.AddEvent(entry->time(), [entry] { entry->Invoke(); });
  // Set last: while the stored actions run, tween() does not yet give the new tween.
  _tween = &tween;
  return tween;
}

}  // namespace qv::UAnimation
