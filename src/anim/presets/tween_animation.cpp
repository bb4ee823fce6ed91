/*
 * Plays preset tweens and reads their settings from JSON. The base Play makes a tween on the
 * object, lets the subclass add its action, applies the shared timing and starts it. Subclasses
 * differ in that action, in the fields they read after the base ones and in whether the mode
 * applies. A bunch plays its members together and hands its completion event to the member that
 * should end last.
 */
#include "anim/presets/tween_animation.h"

#include "anim/tween_ext.h"

namespace qv::UAnimation {

namespace {

// Anything but an array of exactly three leaves `out` as it was: [1, 2] keeps the present vector.
void ReadVector(const nlohmann::json& document, const char* key, engine::Vector3& out) {
  if (auto it = document.find(key); it != document.end() && it->is_array() && it->size() == 3) {
    out = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
  }
}

}  // namespace

void TweenAnimationBase::Play(engine::GameObject* obj, Action onComplete) {
  Tween* tween = Tween::Make(obj);
  // Nothing starts, so onComplete is not called either.
  if (tween == nullptr) return;
  // Runs at once, not after the delay, so an action that reads the transform sees it as it is when
  // Play is called.
  AddAction(*tween);
  tween->Delay(delay).Duration(duration).IgnoreSystemTimeScale(ignoreTimeScale).Ease(ease.func());
  // The move, move-by and scale presets answer false, so a tweenMode in their data has no effect
  // on the tween.
  if (AppliesMode()) tween->Mode(tweenMode);
  tween->Go(std::move(onComplete));
}

void TweenAnimationBase::Read(const nlohmann::json& document) {
  ReadField(document, "delay", delay);
  ReadField(document, "duration", duration);
  ReadField(document, "ease", ease);
  ReadField(document, "tweenMode", tweenMode);
  ReadField(document, "ignoreTimeScale", ignoreTimeScale);
}

void TweenAnimationBase::Write(nlohmann::json& document) const {
  document["delay"] = delay;
  document["duration"] = duration;
  document["ease"] = ease;
  document["tweenMode"] = static_cast<int>(tweenMode);
  document["ignoreTimeScale"] = ignoreTimeScale;
}

void TweenFadeAnimation::AddAction(Tween& tween) { TweenExt::AlphaTo(tween, fromAlpha, toAlpha); }
void TweenFadeAnimation::Read(const nlohmann::json& document) {
  TweenAnimationBase::Read(document);
  ReadField(document, "fromAlpha", fromAlpha);
  ReadField(document, "toAlpha", toAlpha);
}

void TweenGroupFadeAnimation::AddAction(Tween& tween) { TweenExt::GroupAlphaTo(tween, fromAlpha, toAlpha); }
void TweenGroupFadeAnimation::Read(const nlohmann::json& document) {
  TweenAnimationBase::Read(document);
  ReadField(document, "fromAlpha", fromAlpha);
  ReadField(document, "toAlpha", toAlpha);
}

void TweenMoveAnimation::AddAction(Tween& tween) {
  // Read once, so both ends are measured from the same place. At x = 10, a relative from of 0 and
  // a relative to of 5 run from 10 to 15; an absolute to of 5 would end at 5.
  const engine::Vector3 here = tween.transform()->localPosition;
  auto point = [here](RelativeMode mode, engine::Vector3 value) -> engine::Vector3 {
    switch (mode) {
      case RelativeMode::Absoultely:
        return value;
      case RelativeMode::Relative:
        return here + value;
    }
    // Reached only for a value that is neither of the two modes.
    return {};
  };
  TweenExt::MoveTo(tween, point(fromMode, from), point(toMode, to));
}
void TweenMoveAnimation::Read(const nlohmann::json& document) {
  TweenAnimationBase::Read(document);
  ReadField(document, "fromMode", fromMode);
  ReadVector(document, "from", from);
  ReadField(document, "toMode", toMode);
  ReadVector(document, "to", to);
}

void TweenMoveByAnimation::AddAction(Tween& tween) { TweenExt::Move(tween, delta); }
void TweenMoveByAnimation::Read(const nlohmann::json& document) {
  TweenAnimationBase::Read(document);
  ReadVector(document, "delta", delta);
}

void TweenRotateAnimation::AddAction(Tween& tween) {
  // RotateTo is given only the end angles, so the start has to be put on the transform first. The
  // object therefore already stands at `from` during the delay.
  tween.transform()->set_localEulerAngles(from);
  TweenExt::RotateTo(tween, to);
}
void TweenRotateAnimation::Read(const nlohmann::json& document) {
  TweenAnimationBase::Read(document);
  ReadVector(document, "from", from);
  ReadVector(document, "to", to);
}

void TweenScaleAnimation::AddAction(Tween& tween) { TweenExt::ScaleTo(tween, from, to); }
void TweenScaleAnimation::Read(const nlohmann::json& document) {
  TweenAnimationBase::Read(document);
  ReadVector(document, "from", from);
  ReadVector(document, "to", to);
}

void TweenAnimationBunch::Play(engine::GameObject* obj) {
  // Copies: a member may be destroyed or the bunch changed by a completion.
  const std::vector<engine::Ref<TweenAnimationBase>> members = _animations;
  const TweenAnimationBase* last = nullptr;
  float lastEnd = 0;
  for (const engine::Ref<TweenAnimationBase>& m : members) {
    // The >= lets the later of two equal ends win: with ends at 1.5, 1.5 and 1, the second member
    // is taken. It also lets a member with no delay and no duration count against the initial 0.
    if (const TweenAnimationBase* member = m.get(); member != nullptr && member->delay + member->duration >= lastEnd) {
      lastEnd = member->delay + member->duration;
      last = member;
    }
  }
  for (const engine::Ref<TweenAnimationBase>& m : members) {
    TweenAnimationBase* member = m.get();
    // Checked again, because playing an earlier member may have destroyed this one since the first
    // loop.
    if (member == nullptr) continue;
    Action done;
    if (member == last) {
      // Only this member carries a completion; the others get an empty one. The weak handle needs
      // a bunch owned by a shared pointer, and the lock keeps it alive while its listeners run. A
      // bunch with no live member raises no event.
      done = [bunch = weak_from_this()] {
        if (const std::shared_ptr<TweenAnimationBunch> live = bunch.lock()) live->onComplete.Invoke();
      };
    }
    member->Play(obj, std::move(done));
  }
}

}  // namespace qv::UAnimation
