// Preset components that tween a target object (their own object when none is set) when their
// Play is called: by a delta, to a position, to an image colour; and a switcher that fades an
// image between two colours. No delay and no mode. Main thread only.
#pragma once

#include "anim/ease_func.h"
#include "anim/ease_func_selector.h"
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class Tween;

class TweenBase : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  float time = 0.5f;  // seconds
  EaseFuncSelector ease;
  bool ignoreTimeScale = false;
  Action onComplete;

  engine::GameObject* availableTarget() const { return target ? target.get() : gameObject(); }
  EaseFunction availableEaseFunc() const { return ease.func(); }

  virtual void Play() {}
};

// The presets that play one action: a tween on the target with the duration, the ease and the
// time-scale choice, the action, started with the completion callback.
class TweenBaseAction : public TweenBase {
 public:
  void Play() final;

 protected:
  virtual void AddAction(Tween& tween) const = 0;
};

class TweenMove final : public TweenBaseAction {
 public:
  engine::Vector3 delta;

 protected:
  void AddAction(Tween& tween) const override;
};

class TweenMoveTo final : public TweenBaseAction {
 public:
  engine::Vector3 position{1, 1, 1};

 protected:
  void AddAction(Tween& tween) const override;
};

class TweenImageColorTo final : public TweenBaseAction {
 public:
  engine::Color targetColor{1, 1, 1, 1};

 protected:
  void AddAction(Tween& tween) const override;
};

class ImageColorSwitcher final : public TweenBase {
 public:
  engine::Color originalColor{1, 1, 1, 1};
  engine::Color targetColor{0.5f, 0.5f, 0.5f, 1};

  // Fades the target's image to `c` over `time`.
  void ChangeColorTo(engine::Color c);
  void ToOriginalColor() { ChangeColorTo(originalColor); }
  void ToTargetColor() { ChangeColorTo(targetColor); }

  // The target's image takes the original colour.
  void Awake() override;
};

}  // namespace qv::UAnimation
