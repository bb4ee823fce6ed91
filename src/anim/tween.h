// The tween component: one procedural animation run on a scene object. It owns a duration, an
// ease, a delay, a play mode, a time scale, an optional coordinate matrix, at most one action of
// each type and a list of one-shot timed events. Each frame it advances its clock by the frame
// time (scaled or not) times its time scale, maps the clock through the mode and the ease and
// hands the result to its actions; a run of mode Once ends with the completion callback and the
// component destroying itself (it goes at the end of the frame). Configuration calls return the
// tween, so one chain makes, configures and starts it:
//
//   Tween::Make(obj)->Duration(0.3f).Ease(EaseFunc::GetFunction("EaseOutBack"));
//   TweenExt::ScaleTo(tween, {2, 2, 2}).Go();
//
// Frame order of one step: the delay counts down first; the frame on which it runs out fires the
// start callback and advances the clock by that whole frame's time. Then the clock moves, the
// actions are applied, the update callback fires with the normalised time, the events whose time
// the clock passed fire (each once, in list order), and a finished Once run completes.
// Callbacks may pause, retime or destroy the tween during its own step (a destroy takes effect
// at the end of the frame); events added while events fire wait for a later frame, actions
// added while actions are applied take part from the next application on. A duration of 0 gives
// the normalised time 1 when the clock runs forward or stands above 0, else 0. Non-finite
// numbers from callers are refused (logged) and change nothing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "anim/ease_func.h"
#include "anim/tween_action.h"
#include "anim/tween_event.h"
#include "anim/tween_mode.h"
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/matrix4x4.h"
#include "engine/ui/rect/rect_transform.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class Tween final : public engine::Behaviour {
 public:
  using EaseFunction = UAnimation::EaseFunction;
  using EaseFunc = UAnimation::EaseFunc;
  using UpdateCallback = Callback<void(float)>;

  // --- creation and look-up (static) ----------------------------------------------------------
  // Adds a new tween to the object (null for no object). An object may carry several tweens.
  static Tween* Make(engine::GameObject* obj);
  // The same, scaling `followers` along with the object.
  static Tween* Make(engine::GameObject* obj, const std::vector<engine::Ref<engine::GameObject>>& followers);
  // The same, first removing every tween on the object when clearAll.
  static Tween* Make(engine::GameObject* obj, bool clearAll);
  // Destroys every tween on the object (at the end of the frame).
  static void RemoveAllAnimations(engine::GameObject* obj);
  static std::vector<Tween*> GetAnimtions(engine::GameObject* obj);
  // The first tween on the object, or null.
  static Tween* GetAnimation(engine::GameObject* obj);

  // --- configuration (fluent) -----------------------------------------------------------------
  // Seconds of one run; a negative value stores 0.
  Tween& Duration(float seconds);
  // None is the identity.
  Tween& Ease(EaseFunction func);
  // Seconds before the run starts; a negative value stores 0.
  Tween& Delay(float seconds);
  Tween& Mode(TweenMode mode);
  // Clock speed; negative runs the clock backwards.
  Tween& TimeScale(float scale);
  // Use the engine's unscaled frame time.
  Tween& IgnoreSystemTimeScale(bool enable);
  Tween& RemoveSelfWhenDisabled(bool shouldDestroy);
  // Apply the state at the end of the clock when the tween is destroyed.
  Tween& LocateToEndWhenDestroyed(bool shouldLocateToEnd);
  // Callbacks: none clears. Start: the delay is over. Update: every running frame, with the
  // normalised time. Completed: a Once run ended. Destroy and disable: the component's.
  Tween& OnStart(Action callback);
  Tween& OnUpdate(UpdateCallback callback);
  Tween& OnCompleted(Action callback);
  Tween& OnTweenDestroy(Action callback);
  Tween& OnTweenDisable(Action callback);
  // An event at clock time t (seconds), after the events of the same time added before.
  Tween& AddEvent(float t, Action callback);

  // --- coordinate matrix (fluent) ---------------------------------------------------------------
  // Explicit positions of the move, anchor, move-by and scale actions are mapped by the matrix
  // while it is on. SetMatrix turns it on with m; SetMatrixWorld maps world coordinates into
  // the parent's space (nothing without a parent); SetMatrixLocal turns it off; SetMatrixSpace
  // maps the coordinates of `space` into the parent's space (nothing for no space).
  Tween& SetMatrix(const engine::Matrix4x4& m);
  Tween& SetMatrixWorld();
  Tween& SetMatrixLocal();
  Tween& SetMatrixSpace(engine::Transform* space);
  const engine::Matrix4x4& matrix() const { return _matrix; }
  bool enableMatrix() const { return _enableMatrix; }

  // --- running ----------------------------------------------------------------------------------
  // Every action takes its start values (Go); without a delay each shows its start state at
  // once. The clock goes to 0.
  Tween& Prepare();
  // Prepare and run; a given completion callback replaces the stored one.
  Tween& Go();
  Tween& Go(Action onComplete);
  // Prepare, show the end state and run the clock back to 0 at speed 1.
  Tween& GoInverse();
  Tween& Pause();
  Tween& Resume();
  Tween& SetCurrentTime(float t);
  Tween& SetNormalizedTime(float n);
  // Destroys the component at the end of the frame.
  void Destroy();

  // --- state ------------------------------------------------------------------------------------
  bool isRunning() const { return _isRunning; }
  void set_isRunning(bool running) { _isRunning = running; }
  float currentTime() const { return _currentTime; }
  // Moves the clock and applies the actions (no event fires).
  void set_currentTime(float value);
  float normalizedTime() const { return Normalized(_currentTime); }
  void set_normalizedTime(float value);
  float duration() const { return _seconds; }
  float timeScale() const { return _timeScale; }
  TweenMode mode() const { return _mode; }
  // The object's rectangle transform, or null.
  engine::RectTransform* rectTransform();
  // The frame time the clock advances by: unscaled when the system time scale is ignored.
  float deltaTime() const;

  // Extra objects the scale action scales too.
  std::vector<engine::Ref<engine::GameObject>> tweenFollowers;

  // --- actions ----------------------------------------------------------------------------------
  // The action of that type, made and registered on first use.
  IAction& GetAction(const ActionType& type) { return *GetSharedAction(type); }
  // The same, as the handle the tween holds (for holders that may outlive the tween).
  const std::shared_ptr<IAction>& GetSharedAction(const ActionType& type);
  template <class T>
  T& GetAction() {
    return static_cast<T&>(GetAction(ActionType::Of<T>()));
  }
  // Initialises the action and registers it under its type; false (logged) when an action of
  // that type is already registered, which stays.
  bool RegAction(std::shared_ptr<IAction> action);

  // The mode mapping of n, then the ease.
  float EaseValue(float n) const;
  static float ApplyTweenModeToTime(float t, TweenMode mode);
  // Fires the events not fired yet whose time lies in [min(from, to), max(from, to)].
  void TryToFireEvent(float from, float to);

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct ActionSlot {
    std::type_index type;
    std::shared_ptr<IAction> action;
  };
  // Marks a pass over the actions or events; the last one to end lets go of them once the
  // tween was destroyed, so that no pass runs over freed actions or events.
  class Busy;

  float Normalized(float time) const;
  void ApplyActions();
  void Release();
  // False (logged) for a number that is not finite.
  static bool Finite(float value, const char* what);

  float _seconds = 1;
  EaseFunction _easeFunc;
  float (*easePlain_)(float) = nullptr;  // _easeFunc when it is a plain function: called directly
  bool _isRunning = false;
  float _currentTime = 0;
  float _delaySeconds = 0;
  Action _onComplete;
  Action _onDestroy;
  Action _onDisable;
  std::vector<TweenEvent> _eventList;
  std::vector<ActionSlot> _actionMap;  // in registration order
  TweenMode _mode = TweenMode::Once;
  bool _ignoreSystemTimeScale = false;
  engine::Matrix4x4 _matrix;
  bool _enableMatrix = false;
  float _timeScale = 1;
  bool _destroyWhenDisable = false;
  bool _locateToEndWhenDestroyed = false;
  Action _onStart;
  UpdateCallback _onUpdate;
  engine::Ref<engine::RectTransform> _rectTransform;

  int busy_ = 0;
  bool releasePending_ = false;
  uint64_t eventPasses_ = 0;
  uint64_t firingPass_ = 0;   // the pass firing events now, 0 when none
  size_t unfiredEvents_ = 0;  // so that a tween whose events all fired skips the scan
};

}  // namespace qv::UAnimation
