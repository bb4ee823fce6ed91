/*
 * Runs a list of tween entries for one component. Calls by index or name look the entry up and
 * hand over to it, while calls for the whole list walk it in order. An entry builds its tween
 * through the shared player core, then starts it forwards with events and callbacks, or backwards
 * without them. Entries are held by shared pointer, so a completion that arrives late can tell
 * whether its entry still lives. Start plays the entries marked for auto play, OnDisable stops
 * those marked for it, and OnDestroy clears and stops them all.
 */
#include "anim/players/tween_player_new.h"

#include "engine/core/log.h"
#include "media/audio_player.h"

namespace qv::UAnimation {

// --- TweenPlayerInternal -------------------------------------------------------------------------

void TweenPlayerInternal::set_timeScale(float timeScale) {
  // Retiming turns an inverse run forwards, so setting the same value again must not reach the
  // live tween.
  if (timeScale == _timeScale) return;
  _timeScale = timeScale;
  // A 0 stored above becomes 1 here before it reaches the tween. Without a live tween the 0 stays
  // stored until preferTimeScale next runs, as it does in Play.
  if (Tween* live = _tween.get()) live->TimeScale(preferTimeScale());
}

float TweenPlayerInternal::preferTimeScale() {
  if (_timeScale == 0) _timeScale = 1;
  return TweenPlayerCore::preferTimeScale();
}

void TweenPlayerInternal::Play(bool inverse) {
  // Without a target the entry plays on its own object, as a TweenPlayer does.
  engine::GameObject* target = _target ? _target.get() : owner_.get();
  if (target == nullptr) {
    engine::Debug::LogError("TweenPlayerInternal \"" + _name + "\": no target and no object to play on");
    return;
  }
  Tween& tween = MakeTween(*target, preferTimeScale());
  if (inverse) {
    // The clock is put at the end before the run turns back: with a _duration of 2 it starts at 2.
    // The return below keeps inverse runs from raising any event or callback.
    tween.set_currentTime(_duration);
    tween.GoInverse();
    return;
  }
  _startEvent.Invoke();
  // Called through a copy, so a callback that sets a new start callback does not destroy the
  // function that is still running.
  if (const Action onStart = _onTweenStart) onStart();
  // The entry may go before its tween ends: the completion holds it weakly.
  tween.Go([self = weak_from_this()] {
    // The locked pointer keeps the entry alive through both calls, even if a listener drops the
    // last other reference to it.
    const std::shared_ptr<TweenPlayerInternal> entry = self.lock();
    if (!entry) return;
    entry->_completeEvent.Invoke();
    // Read only now, so a callback set during the run is the one called. The event's listeners
    // come first.
    if (const Action onComplete = entry->_onTweenComplete) onComplete();
  });
}

void TweenPlayerInternal::Destroy() {
  // Listeners and callbacks go before Stop, so nothing that stopping sets off can reach them.
  _startEvent.RemoveAllListeners();
  _completeEvent.RemoveAllListeners();
  _onTweenStart = nullptr;
  _onTweenComplete = nullptr;
  Stop();
}

void TweenPlayerInternal::PlaySound(const std::string& soundName) { AudioPlayer::PlaySound("ui/" + soundName); }

// --- TweenPlayerNew ---------------------------------------------------------------------------------

TweenPlayerInternal& TweenPlayerNew::Add(std::string name) {
  // Play relies on weak_from_this, which gives an empty handle for an object no shared pointer
  // owns; the completion would then never be reported.
  auto entry = std::make_shared<TweenPlayerInternal>();
  entry->_name = std::move(name);
  entry->owner_ = gameObject();
  _tweenPlayerList.push_back(entry);
  // The reference survives later Adds: a growing list moves the shared pointers, not the entries.
  return *entry;
}

TweenPlayerInternal* TweenPlayerNew::GetTweenPlayerInternal(int index) const {
  // The negative check must come before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(_tweenPlayerList.size())) return nullptr;
  return _tweenPlayerList[static_cast<size_t>(index)].get();
}

TweenPlayerInternal* TweenPlayerNew::GetTweenPlayerInternalByName(const std::string& name) const {
  // Add accepts a repeated name, so a later entry of the same name can be reached only by index or
  // by the calls for the whole list.
  for (const Entry& entry : _tweenPlayerList)
    if (entry->_name == name) return entry.get();
  return nullptr;
}

void TweenPlayerNew::Play(int index) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternal(index)) entry->Play(false);
}
void TweenPlayerNew::Play(const std::string& name) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternalByName(name)) entry->Play(false);
}
void TweenPlayerNew::PlayInverse(int index) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternal(index)) entry->Play(true);
}
void TweenPlayerNew::PlayInverse(const std::string& name) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternalByName(name)) entry->Play(true);
}

void TweenPlayerNew::PlayAll() {
  const std::vector<Entry> entries = _tweenPlayerList;  // a callback may change the list
  // An entry added by a start callback is not in the copy and waits for the next call.
  for (const Entry& entry : entries) entry->Play(false);
}

void TweenPlayerNew::PlayInverseAll() {
  const std::vector<Entry> entries = _tweenPlayerList;
  for (const Entry& entry : entries) entry->Play(true);
}

void TweenPlayerNew::Play_Duration(float duration) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternal(0)) {
    // Set before Play, because Play builds the tween from the entry's settings.
    entry->set_duration(duration);
    entry->Play(false);
  }
}

void TweenPlayerNew::Stop(int index) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternal(index)) entry->Stop();
}
void TweenPlayerNew::Stop(const std::string& name) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternalByName(name)) entry->Stop();
}
void TweenPlayerNew::StopAll() {
  for (const Entry& entry : _tweenPlayerList) entry->Stop();
}

void TweenPlayerNew::SetTimeScale(float timeScale) {
  for (const Entry& entry : _tweenPlayerList) entry->set_timeScale(timeScale);
}

void TweenPlayerNew::SetCompleteCallBack(int index, Action callback) {
  // An entry has one complete callback, so this replaces the earlier one; listeners on its
  // complete event are not touched.
  if (TweenPlayerInternal* entry = GetTweenPlayerInternal(index)) entry->SetTweenCompleteCallBack(std::move(callback));
}
void TweenPlayerNew::SetCompleteCallBack(const std::string& name, Action callback) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternalByName(name))
    entry->SetTweenCompleteCallBack(std::move(callback));
}
void TweenPlayerNew::SetStartCallBack(int index, Action callback) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternal(index)) entry->SetTweenStartCallBack(std::move(callback));
}
void TweenPlayerNew::SetStartCallBack(const std::string& name, Action callback) {
  if (TweenPlayerInternal* entry = GetTweenPlayerInternalByName(name))
    entry->SetTweenStartCallBack(std::move(callback));
}

void TweenPlayerNew::Start() {
  // Copied for the same reason as in PlayAll: the start callbacks run inside this loop.
  const std::vector<Entry> entries = _tweenPlayerList;
  for (const Entry& entry : entries)
    if (entry->_autoPlay) entry->Play(false);
}

void TweenPlayerNew::OnDisable() {
  for (const Entry& entry : _tweenPlayerList)
    if (entry->_destroyWhenDisable && entry->tween() != nullptr) entry->Stop();
}

void TweenPlayerNew::OnDestroy() {
  // The entries stay in the list and may be held elsewhere too, so each is stripped of its
  // listeners rather than just released.
  for (const Entry& entry : _tweenPlayerList) entry->Destroy();
}

}  // namespace qv::UAnimation
