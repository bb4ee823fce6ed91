// Preset assets: small fixed tween recipes (fades, moves, a turn, a scale) that designers set up
// as data and group into named bunches, which a TweenAnimationPlayer plays on its own object.
// Each Play makes a new tween and starts it at once; earlier tweens of the object go on. The
// assets are shared: the completion of a play is passed with that play, never stored on the
// asset, so bunches sharing a member complete only themselves. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "anim/ease_func_selector.h"
#include "anim/tween.h"
#include "anim/tween_mode.h"
#include "engine/assets/resources.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "services/queue/callback.h"
#include "services/queue/event_list.h"

namespace qv::UAnimation {

class TweenAnimationBase : public engine::DataAsset {
 public:
  static constexpr std::string_view kAssetKind = "data";

  float delay = 0;
  float duration = 1;
  EaseFuncSelector ease;
  TweenMode tweenMode = TweenMode::Once;
  bool ignoreTimeScale = false;

  // Plays the preset on `obj` (nothing for no object); onComplete, when given, is called when
  // this play's tween completes.
  virtual void Play(engine::GameObject* obj, Action onComplete = nullptr);

 protected:
  // The preset's own action on a new tween; whether the preset's mode applies.
  virtual void AddAction(Tween&) {}
  virtual bool AppliesMode() const { return true; }
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

class TweenFadeAnimation : public TweenAnimationBase {
 public:
  float fromAlpha = 0;
  float toAlpha = 1;

 protected:
  void AddAction(Tween& tween) override;
  void Read(const nlohmann::json& document) override;
};

class TweenFadeInOutAnimation final : public TweenFadeAnimation {};

class TweenGroupFadeAnimation final : public TweenAnimationBase {
 public:
  float fromAlpha = 0;
  float toAlpha = 1;

 protected:
  // Through the value action: the group's alpha jumps to fromAlpha at once.
  void AddAction(Tween& tween) override;
  void Read(const nlohmann::json& document) override;
};

enum class RelativeMode { Relative = 0, Absoultely = 1 };

// From and to, each absolute or relative to the local position when Play runs.
class TweenMoveAnimation final : public TweenAnimationBase {
 public:
  RelativeMode fromMode = RelativeMode::Absoultely;
  engine::Vector3 from;
  RelativeMode toMode = RelativeMode::Absoultely;
  engine::Vector3 to;

 protected:
  void AddAction(Tween& tween) override;
  bool AppliesMode() const override { return false; }
  void Read(const nlohmann::json& document) override;
};

class TweenMoveByAnimation final : public TweenAnimationBase {
 public:
  engine::Vector3 delta;

 protected:
  void AddAction(Tween& tween) override;
  bool AppliesMode() const override { return false; }
  void Read(const nlohmann::json& document) override;
};

// Euler angles in degrees: the object snaps to `from` when Play runs, then turns to `to`.
class TweenRotateAnimation final : public TweenAnimationBase {
 public:
  engine::Vector3 from;
  engine::Vector3 to;

 protected:
  void AddAction(Tween& tween) override;
  void Read(const nlohmann::json& document) override;
};

class TweenScaleAnimation final : public TweenAnimationBase {
 public:
  engine::Vector3 from;
  engine::Vector3 to;

 protected:
  void AddAction(Tween& tween) override;
  bool AppliesMode() const override { return false; }
  void Read(const nlohmann::json& document) override;
};

// A named group of presets played together; its completion event is raised when the member
// that ends last (delay + duration; the later one among equals) completes. Bunches live by
// shared handle: a completion after the bunch is gone raises nothing.
struct TweenAnimationBunch : std::enable_shared_from_this<TweenAnimationBunch> {
  std::vector<engine::Ref<TweenAnimationBase>> _animations;
  EventList onComplete;

  void Play(engine::GameObject* obj);
};

}  // namespace qv::UAnimation
