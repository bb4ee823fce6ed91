/*
 * Runs timed actions on a game object. Configuration calls return the tween for chaining; Go
 * prepares the actions and sets it running. Each Update then counts down the delay, advances the
 * clock, passes the eased time to the actions, fires the events the step crossed and, in Once
 * mode, completes and destroys the tween. Callbacks may destroy the tween at several of these
 * points, so destroyed() is tested after them, and Busy puts off Release until the outermost
 * running call has ended.
 */
#include "anim/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "services/logging/qv_debug.h"

namespace qv::UAnimation {

// Counts the calls now running on the tween. If OnDestroy runs inside ApplyActions inside Update,
// the count is 3; it only marks the release, and Release runs when Update's own guard brings the
// count to 0. Until then the action and event lists stay intact for the loops still walking them.
class Tween::Busy {
 public:
  explicit Busy(Tween& tween) : tween_(tween) { ++tween_.busy_; }
  ~Busy() {
    if (--tween_.busy_ == 0 && tween_.releasePending_) tween_.Release();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  Tween& tween_;
};

// --- creation and look-up ------------------------------------------------------------------------

Tween* Tween::Make(engine::GameObject* obj) { return obj != nullptr ? obj->AddComponent<Tween>() : nullptr; }

Tween* Tween::Make(engine::GameObject* obj, const std::vector<engine::Ref<engine::GameObject>>& followers) {
  Tween* tween = Make(obj);
  if (tween != nullptr) tween->tweenFollowers = followers;
  return tween;
}

Tween* Tween::Make(engine::GameObject* obj, bool clearAll) {
  // Must come before the new tween is added, or that one would be destroyed with the rest.
  if (clearAll) RemoveAllAnimations(obj);
  return Make(obj);
}

void Tween::RemoveAllAnimations(engine::GameObject* obj) {
  for (Tween* tween : GetAnimtions(obj)) tween->Destroy();
}

std::vector<Tween*> Tween::GetAnimtions(engine::GameObject* obj) {
  std::vector<Tween*> out;
  // A null object gives an empty list, which lets RemoveAllAnimations take null as well.
  if (obj != nullptr) obj->GetComponents(out);
  return out;
}

Tween* Tween::GetAnimation(engine::GameObject* obj) { return obj != nullptr ? obj->GetComponent<Tween>() : nullptr; }

// --- configuration ---------------------------------------------------------------------------------

bool Tween::Finite(float value, const char* what) {
  // Refuses NaN and infinity, and the callers then keep their former value. A NaN that reached the
  // clock would survive every later addition.
  if (std::isfinite(value)) return true;
  QVDebug::LogWarning(std::string("Tween: ") + what + " of " + std::to_string(value) + " refused");
  return false;
}

Tween& Tween::Duration(float seconds) {
  // A negative length becomes 0, a case Normalized handles without dividing.
  if (Finite(seconds, "a duration")) _seconds = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::Ease(EaseFunction func) {
  _easeFunc = std::move(func);
  // Must be reset first: EaseValue tries easePlain_ before _easeFunc, so a stale pointer would
  // hide the new ease. It is set again only for a plain float function, which can then be called
  // directly.
  easePlain_ = nullptr;
  if (_easeFunc && _easeFunc.target()->list.empty()) {
    if (const auto plain = _easeFunc.target()->function.target<float (*)(float)>()) easePlain_ = *plain;
  }
  return *this;
}

Tween& Tween::Delay(float seconds) {
  // A negative delay would count as one already over and skip the start callback: it is 0.
  if (Finite(seconds, "a delay")) _delaySeconds = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::Mode(TweenMode mode) {
  _mode = mode;
  return *this;
}

Tween& Tween::TimeScale(float scale) {
  if (Finite(scale, "a time scale")) _timeScale = scale;
  return *this;
}

Tween& Tween::IgnoreSystemTimeScale(bool enable) {
  _ignoreSystemTimeScale = enable;
  return *this;
}

Tween& Tween::RemoveSelfWhenDisabled(bool shouldDestroy) {
  _destroyWhenDisable = shouldDestroy;
  return *this;
}

Tween& Tween::LocateToEndWhenDestroyed(bool shouldLocateToEnd) {
  _locateToEndWhenDestroyed = shouldLocateToEnd;
  return *this;
}

Tween& Tween::OnStart(Action callback) {
  _onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(UpdateCallback callback) {
  _onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnCompleted(Action callback) {
  _onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnTweenDestroy(Action callback) {
  _onDestroy = std::move(callback);
  return *this;
}

Tween& Tween::OnTweenDisable(Action callback) {
  _onDisable = std::move(callback);
  return *this;
}

Tween& Tween::AddEvent(float t, Action callback) {
  if (!Finite(t, "an event time")) return *this;
  // Finds the first event later than t, so the list stays sorted and equal times keep the order
  // they were added in. The time is in clock seconds, not normalised.
  const auto at = std::find_if(_eventList.begin(), _eventList.end(), [t](const TweenEvent& e) { return e.time() > t; });
  auto added = _eventList.insert(at, TweenEvent(t, std::move(callback)));
  // Marks the event with the running pass, so that one added by an event callback waits for a
  // later pass even if its time is within the current range.
  added->addedInPass_ = firingPass_;
  ++unfiredEvents_;
  return *this;
}

// --- coordinate matrix -------------------------------------------------------------------------------

Tween& Tween::SetMatrix(const engine::Matrix4x4& m) {
  if (!m.finite()) {
    QVDebug::LogWarning("Tween: a matrix that is not finite refused");
    return *this;
  }
  _matrix = m;
  _enableMatrix = true;
  return *this;
}

Tween& Tween::SetMatrixWorld() {
  // Taken once from the parent as it stands now; later moves of the parent do not update the
  // matrix.
  if (engine::Transform* parent = transform()->parent()) SetMatrix(parent->worldToLocalMatrix());
  return *this;
}

Tween& Tween::SetMatrixLocal() {
  _enableMatrix = false;
  _matrix = engine::Matrix4x4::identity();
  return *this;
}

Tween& Tween::SetMatrixSpace(engine::Transform* space) {
  if (space == nullptr) return *this;
  engine::Matrix4x4 m = space->localToWorldMatrix();
  // The right factor applies first: from the space to the world, then into the parent. With the
  // space at x 13 and the parent at x 10, both unrotated and unscaled, point 1 becomes 14 and then
  // 4.
  if (engine::Transform* parent = transform()->parent()) m = parent->worldToLocalMatrix() * m;
  return SetMatrix(m);
}

// --- running ------------------------------------------------------------------------------------------

Tween& Tween::Prepare() {
  Busy busy(*this);
  // Actions registered during the loop are left out of this pass; the second test in the loop
  // covers a list that has become shorter.
  const size_t count = _actionMap.size();
  for (size_t i = 0; i < count && i < _actionMap.size(); ++i) {
    IAction& action = *_actionMap[i].action;  // the object stays while busy, wherever its slot moves
    action.Go();
    // A delayed tween shows nothing until its delay is over.
    if (_delaySeconds == 0) action.Update(0, 0);
    if (destroyed()) break;
  }
  _currentTime = 0;
  return *this;
}

Tween& Tween::Go() {
  Prepare();
  _isRunning = true;
  return *this;
}

Tween& Tween::Go(Action onComplete) {
  Prepare();
  _isRunning = true;
  // An empty callback keeps the one set through OnCompleted.
  if (onComplete) _onComplete = std::move(onComplete);
  return *this;
}

Tween& Tween::GoInverse() {
  Prepare();
  // Replaces any scale set before. Prepare has to come first, since it sets the clock to 0; the
  // next call moves the clock to the end and applies the actions there at once.
  _timeScale = -1;
  set_currentTime(_seconds);
  _isRunning = true;
  return *this;
}

Tween& Tween::Pause() {
  _isRunning = false;
  return *this;
}

Tween& Tween::Resume() {
  _isRunning = true;
  return *this;
}

Tween& Tween::SetCurrentTime(float t) {
  set_currentTime(t);
  return *this;
}

Tween& Tween::SetNormalizedTime(float n) {
  set_normalizedTime(n);
  return *this;
}

void Tween::Destroy() { gameObject()->engine().Destroy(this); }

// --- state --------------------------------------------------------------------------------------------

void Tween::set_currentTime(float value) {
  if (!Finite(value, "a clock time")) return;
  // The clock is not limited to the duration, and no events fire here. After a jump from 0.2 to
  // 0.8 the next forward step starts at 0.8, so an event at 0.5 is passed over.
  _currentTime = value;
  ApplyActions();
}

void Tween::set_normalizedTime(float value) {
  if (Finite(value, "a normalised time")) set_currentTime(_seconds * value);
}

float Tween::Normalized(float time) const {
  // Not clamped: 3 seconds of a 2-second tween give 1.5, which the mode folds later. A zero
  // duration counts as finished when running forward (1) and as back at the start in reverse at
  // time 0 (0).
  if (_seconds > 0) return time / _seconds;
  return _timeScale > 0 || time > 0 ? 1.0f : 0.0f;
}

engine::RectTransform* Tween::rectTransform() {
  if (!_rectTransform) _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  return _rectTransform.get();
}

float Tween::deltaTime() const {
  const engine::Engine& e = gameObject()->engine();
  // Only the engine's scale is left out here; Update still multiplies by the tween's own
  // _timeScale.
  return static_cast<float>(_ignoreSystemTimeScale ? e.unscaledDeltaTime() : e.deltaTime());
}

// --- actions ------------------------------------------------------------------------------------------

const std::shared_ptr<IAction>& Tween::GetSharedAction(const ActionType& type) {
  // RegAction files an action under its object's own type, so type.type must name the class that
  // make() builds or this search misses it. The reference returned lies inside _actionMap: copy it
  // before registering another action.
  for (const ActionSlot& slot : _actionMap)
    if (slot.type == type.type) return slot.action;
  RegAction(type.make());
  return _actionMap.back().action;
}

bool Tween::RegAction(std::shared_ptr<IAction> action) {
  action->OnInit(*this);
  const std::type_index type(typeid(*action));
  for (const ActionSlot& slot : _actionMap) {
    if (slot.type == type) {
      QVDebug::LogError(std::string("Tween: an action of type ") + type.name() + " is already registered");
      return false;
    }
  }
  _actionMap.push_back(ActionSlot{type, std::move(action)});
  return true;
}

float Tween::EaseValue(float n) const {
  // The mode comes before the ease, so the ease function receives a value from 0 to 1: in
  // PingPong, 1.25 reaches it as 0.75.
  const float m = ApplyTweenModeToTime(n, _mode);
  if (easePlain_ != nullptr) return easePlain_(m);
  if (!_easeFunc) return m;
  const EaseFunction ease = _easeFunc;  // a script's ease may replace itself while it runs
  return ease(m);
}

float Tween::ApplyTweenModeToTime(float t, TweenMode mode) {
  switch (mode) {
    case TweenMode::Loop:
      // 2.25 gives 0.25 and -0.25 gives 0.75, so reverse play wraps as well; exactly 1 gives 0.
      return std::clamp(t - std::floor(t), 0.0f, 1.0f);
    case TweenMode::PingPong: {
      // Folds time into a period of 2, up and then down: 1.5 gives 0.5, 2 gives 0, and -0.25
      // becomes 1.75 and then 0.25.
      const float r = std::clamp(t - 2 * std::floor(t / 2), 0.0f, 2.0f);
      return 1 - std::fabs(r - 1);
    }
    case TweenMode::Once:
    case TweenMode::Clamp:
      // Once and Clamp limit the time alike; they differ in Update, where only Once ends the
      // tween.
      break;
  }
  return std::clamp(t, 0.0f, 1.0f);
}

void Tween::ApplyActions() {
  const float realTime = Normalized(_currentTime);
  const float transTime = EaseValue(realTime);
  Busy busy(*this);
  const size_t count = _actionMap.size();
  for (size_t i = 0; i < count && i < _actionMap.size(); ++i) {
    _actionMap[i].action->Update(transTime, realTime);
    if (destroyed()) break;
  }
}

void Tween::TryToFireEvent(float from, float to) {
  if (unfiredEvents_ == 0) return;
  Busy busy(*this);
  // Reverse play has from above to, hence the ordering. Both ends count: an event at 0.6 fires in
  // the step from 0.4 to 0.6, and the fired() test skips it in the step that starts at 0.6.
  const float low = std::min(from, to), high = std::max(from, to);
  const uint64_t outer = firingPass_;
  firingPass_ = ++eventPasses_;
  // By index: an event may add events, which shifts the later ones but never skips one. The
  // list is sorted by time, so the scan ends at the first event past the range.
  for (size_t i = 0; i < _eventList.size(); ++i) {
    TweenEvent& e = _eventList[i];
    if (e.time() > high) break;
    if (e.fired() || e.addedInPass_ == firingPass_ || e.time() < low) continue;
    --unfiredEvents_;
    // Nothing reads e after this call, since an event added by the callback can shift the list.
    e.Invoke();
    if (destroyed()) break;
  }
  firingPass_ = outer;
}

// --- the engine's notifications ---------------------------------------------------------------------

void Tween::Update() {
  if (!_isRunning) return;
  Busy busy(*this);
  if (_delaySeconds >= 0) {
    _delaySeconds -= deltaTime();
    // A delay of 0.5 with steps of 0.25 returns on the first step and reaches 0 on the second,
    // which fires the start callback and also advances the clock by its full step.
    if (_delaySeconds > 0) return;
    // Over for good, also when it ran out exactly: the start callback fires once.
    _delaySeconds = -1;
    // Here and below the callback is copied first, so that it may replace its own setting while it
    // runs.
    if (const Action onStart = _onStart) {
      onStart();
      if (destroyed()) return;
    }
  }
  const float from = _currentTime;
  set_currentTime(from + deltaTime() * _timeScale);
  if (destroyed()) return;
  if (const UpdateCallback onUpdate = _onUpdate) {
    // Receives the unclamped time: a 1-second tween whose clock stands at 1.1 reports 1.1,
    // although its actions were given the mode's clamped value.
    onUpdate(Normalized(_currentTime));
    if (destroyed()) return;
  }
  TryToFireEvent(from, _currentTime);
  if (destroyed() || _mode != TweenMode::Once) return;
  // The end depends on the direction: the duration when running forward, 0 in reverse.
  const bool over = _timeScale > 0 ? _currentTime >= _seconds : _currentTime <= 0;
  if (!over) return;
  if (const Action onComplete = _onComplete) {
    onComplete();
    if (destroyed()) return;
  }
  Destroy();
}

void Tween::OnDisable() {
  if (const Action onDisable = _onDisable) onDisable();
  if (_destroyWhenDisable && !destroyed()) Destroy();
}

void Tween::OnDestroy() {
  Busy busy(*this);
  if (const Action onDestroy = _onDestroy) onDestroy();
  if (_locateToEndWhenDestroyed) set_currentTime(_seconds);
  // Only marked here, because moving to the end still needs the registered actions; the release
  // follows when the last Busy goes.
  releasePending_ = true;
}

void Tween::Release() {
  releasePending_ = false;
  // Actions are shared and may outlive the tween, so their pointer back to it is cut before the
  // list lets go of them.
  for (ActionSlot& slot : _actionMap) slot.action->tween_ = nullptr;
  _actionMap.clear();
  _eventList.clear();
  unfiredEvents_ = 0;
  // Clearing the callbacks also lets go of whatever they captured.
  _onComplete = nullptr;
  _onStart = nullptr;
  _onUpdate = nullptr;
  _onDestroy = nullptr;
  _onDisable = nullptr;
  Ease(nullptr);
  tweenFollowers.clear();
}

}  // namespace qv::UAnimation
