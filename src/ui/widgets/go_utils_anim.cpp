// GOUtils: tweens, skeletal animations, card flips and running text.
#include <memory>

#include "anim/ease_func.h"
#include "anim/players/tween_player_new.h"
#include "anim/roll_over_animation.h"
#include "anim/tween_ext.h"
#include "engine/skeleton/bone_follower.h"
#include "ui/widgets/go_utils.h"
#include "ui/widgets/ui_run_text.h"

namespace qv {

namespace {

using engine::GameObject;

// Keeps the promise of one onLoadDone: the first report wins, and a load the helper drops
// without reporting (stopped, or its object destroyed) reports false when its last holder goes.
class LoadDonePromise {
 public:
  // Owns the callback for as long as a load is pending. It may be empty; Report then just sets the
  // flag.
  explicit LoadDonePromise(SpineHelper::LoadDoneCallback onLoadDone) : onLoadDone_(std::move(onLoadDone)) {}
  // A copy would carry its own flag and report a second time from its destructor, so holders share
  // one promise through a shared_ptr instead.
  LoadDonePromise(const LoadDonePromise&) = delete;
  LoadDonePromise& operator=(const LoadDonePromise&) = delete;
  // Has no effect after an earlier report. Otherwise the callback runs inside a destructor, so it
  // must not throw: an exception leaving it would end the program.
  ~LoadDonePromise() { Report(false); }
  void Report(bool ok) {
    if (reported_) return;
    // Set before the callback runs, so a callback that re-enters, say by starting another
    // animation that drops this load, cannot trigger a second report.
    reported_ = true;
    if (onLoadDone_) onLoadDone_(ok);
  }
  bool reported() const { return reported_; }
  const SpineHelper::LoadDoneCallback& onLoadDone() const { return onLoadDone_; }

 private:
  SpineHelper::LoadDoneCallback onLoadDone_;
  bool reported_ = false;
};

// An empty name leaves the current animation alone, and PlaySpine still reports true for it. Modes
// other than 1 and 2 share the default: 0 and 7 both end in Play.
void PlayAnimation(SpineHelper& helper, const std::string& aniName, int playMode) {
  if (aniName.empty()) return;
  switch (playMode) {
    case 2:
      helper.PlayLoop(aniName);
      break;
    case 1:
      helper.PlayImmediately(aniName);
      break;
    default:
      helper.Play(aniName);
      break;
  }
}

UAnimation::TweenPlayerInternal* TweenEntry(GameObject* obj, const std::string& tweenName) {
  if (obj == nullptr) return nullptr;
  auto* player = obj->GetComponent<UAnimation::TweenPlayerNew>();
  if (player == nullptr) return nullptr;
  // An empty name means index 0. PlayTween and StopTween both test the result, so a null from
  // either lookup ends them quietly.
  return tweenName.empty() ? player->GetTweenPlayerInternal(0) : player->GetTweenPlayerInternalByName(tweenName);
}

// Make, duration, delay, the move, ease, go: the order both moves build in.
template <class... Ends>
UAnimation::Tween* Move(GameObject* obj, float duration, float delay, const std::string& easeName, bool removeAllTweens,
                        const Action& onComplete, Ends... ends) {
  using UAnimation::Tween;
  // Has to come before Make, so that the new tween cannot be among the animations removed.
  if (removeAllTweens) Tween::RemoveAllAnimations(obj);
  Tween* tween = Tween::Make(obj);
  tween->Duration(duration).Delay(delay);
  // The type of the ends picks the MoveTo overload at compile time: two vectors from one
  // TweenMoveTo, two objects from the other.
  UAnimation::TweenExt::MoveTo(*tween, ends...);
  tween->Ease(UAnimation::EaseFunc::GetFunction(easeName)).Go(onComplete);
  return tween;
}

}  // namespace

void GOUtils::PlayTween(GameObject* obj, const std::string& tweenName, bool isPlayInverse, float duration) {
  UAnimation::TweenPlayerInternal* entry = TweenEntry(obj, tweenName);
  if (entry == nullptr) return;
  // The new duration stays on the entry, and nothing here puts the old one back, so a later call
  // with 0 plays with the last one set.
  if (duration != 0) entry->set_duration(duration);
  if (isPlayInverse) {
    entry->PlayInverse();
  } else {
    entry->Play();
  }
}

void GOUtils::StopTween(GameObject* obj, const std::string& tweenName) {
  if (UAnimation::TweenPlayerInternal* entry = TweenEntry(obj, tweenName)) entry->Stop();
}

void GOUtils::SetTweenEvent(GameObject* obj, const std::string& tweenName, const Action& onComplete,
                            const Action& onStart) {
  if (obj == nullptr) return;
  auto* player = obj->GetComponent<UAnimation::TweenPlayerNew>();
  if (player == nullptr) return;
  // The name goes straight to the player, without TweenEntry's rule for an empty one. Both
  // callbacks are passed even when empty.
  player->SetCompleteCallBack(tweenName, onComplete);
  player->SetStartCallBack(tweenName, onStart);
}

UAnimation::Tween* GOUtils::TweenMoveTo(GameObject* obj, float startX, float startY, float endX, float endY,
                                        float duration, float delay, const std::string& easeName, bool removeAllTweens,
                                        const Action& onComplete) {
  if (obj == nullptr) return nullptr;
  // Done before the position is read, so the coordinates that -1 stands for are those left after
  // the removal. Move gets false below because the work is already done.
  if (removeAllTweens) UAnimation::Tween::RemoveAllAnimations(obj);
  const engine::Vector3 at = obj->transform()->localPosition;
  // With the object at (10, 20, 5), a start of (-1, 0) and an end of (100, -1) give from (10, 0,
  // 5) and to (100, 20, 5). Both ends use the one position read above, and z does not change. A
  // coordinate of exactly -1 cannot be requested.
  const engine::Vector3 from{startX == -1 ? at.x : startX, startY == -1 ? at.y : startY, at.z};
  const engine::Vector3 to{endX == -1 ? at.x : endX, endY == -1 ? at.y : endY, at.z};
  return Move(obj, duration, delay, easeName, false, onComplete, from, to);
}

UAnimation::Tween* GOUtils::TweenMoveTo(GameObject* obj, GameObject* objFrom, GameObject* objEnd, float duration,
                                        float delay, const std::string& easeName, bool removeAllTweens,
                                        const Action& onComplete) {
  if (obj == nullptr) return nullptr;
  // Move does the removal itself here, since no position is read beforehand. With both ends
  // missing, the object moves from itself to itself.
  return Move(obj, duration, delay, easeName, removeAllTweens, onComplete, objFrom != nullptr ? objFrom : obj,
              objEnd != nullptr ? objEnd : obj);
}

void GOUtils::PlaySpine(GameObject* objSpine, const std::string& assetName, bool isAsync, const std::string& aniName,
                        int playMode, const SpineHelper::LoadDoneCallback& onLoadDone, bool checkSameSpine) {
  SpineHelper* helper = objSpine == nullptr ? nullptr : objSpine->GetComponent<SpineHelper>();
  if (helper == nullptr) {
    if (onLoadDone) onLoadDone(false);
    return;
  }
  // Nothing to load, so the animation starts on the current skeleton and the callback is answered
  // before this returns.
  if (assetName.empty()) {
    PlayAnimation(*helper, aniName, playMode);
    if (onLoadDone) onLoadDone(true);
    return;
  }
  // Each copy of `done` shares this promise. The local pointer holds it too, so if the helper
  // drops `done` during the call, the false report comes as PlaySpine returns.
  auto promise = std::make_shared<LoadDonePromise>(onLoadDone);
  // The object may be destroyed while the skeleton loads; the reference can be tested for that in
  // `done`, which a raw pointer could not.
  const engine::Ref<GameObject> target(objSpine);
  SpineHelper::LoadDoneCallback done = [promise, target, aniName, playMode](bool ok) {
    // Keeps a repeated call of `done` from starting the animation again after the answer was
    // given.
    if (promise->reported()) return;
    if (!ok || !target) {
      promise->Report(false);
      return;
    }
    // Played as a call without an asset: the animation starts and the promise reports true.
    SpineHelper* loaded = target->GetComponent<SpineHelper>();
    // Looked up again instead of captured, because the component can be removed during the load
    // while its object lives on.
    if (loaded == nullptr) {
      promise->Report(false);
      return;
    }
    // Started before the report, so an animation that the callback itself plays comes after this
    // one and is not overridden by it.
    PlayAnimation(*loaded, aniName, playMode);
    promise->Report(true);
  };
  // An empty assetName has already returned above, so "0" is how a caller gets the empty name
  // through to the helper; a name such as "hero" passes unchanged.
  const std::string name = assetName == "0" ? std::string() : assetName;
  // The result only says whether the skeleton switched at once; the answer comes through `done`
  // (or from the promise, when the helper lets `done` go unreported).
  if (isAsync) {
    helper->SetSkeletonAssetAsync(name, std::move(done), checkSameSpine);
  } else {
    helper->SetSkeletonAsset(name, std::move(done), checkSameSpine);
  }
}

void GOUtils::StopSpine(GameObject* objSpine) {
  if (objSpine == nullptr) return;
  if (auto* helper = objSpine->GetComponent<SpineHelper>()) helper->Stop();
}

void GOUtils::SetSpineEvent(GameObject* objSpine, const SpineHelper::NameCallback& onActionEnd,
                            const SpineHelper::NameCallback& onAniEvent) {
  if (objSpine == nullptr) return;
  auto* helper = objSpine->GetComponent<SpineHelper>();
  if (helper == nullptr) return;
  if (onActionEnd) helper->onSpineActionEnd = onActionEnd;
  if (onAniEvent) helper->onSpineEvent = onAniEvent;
}

void GOUtils::SetSpineScale(GameObject* objSpine, float scale, bool isOrigin) {
  if (objSpine == nullptr) return;
  if (auto* helper = objSpine->GetComponent<SpineHelper>()) helper->SetSpineScale(scale, isOrigin);
}

void GOUtils::FollowRenderSpineBone(GameObject* objSrc, SpineRenderHelper* spDst, const std::string& boneName,
                                    float posScale, bool followZPosition, bool followBoneRotation,
                                    bool followSkeletonFlip, bool followBoneScale) {
  if (objSrc == nullptr) return;
  auto* follower = objSrc->GetOrAddComponent<engine::BoneFollower>();
  follower->boneName = boneName;
  follower->posScale = posScale;
  follower->followZPosition = followZPosition;
  follower->followBoneRotation = followBoneRotation;
  follower->followSkeletonFlip = followSkeletonFlip;
  follower->followLocalScale = followBoneScale;
  // Assigned even when null, so a reused follower lets go of the skeleton it followed before.
  follower->skeletonRenderer = spDst != nullptr ? spDst->Animation() : nullptr;
}

void GOUtils::PlayRollOverAnimation(GameObject* objRoll, bool isReverse, const Action& onComplete) {
  if (objRoll == nullptr) return;
  // Without the component onComplete is not called, here as in RollToFront and RollToBack, so a
  // caller must not depend on it to continue.
  if (auto* roll = objRoll->GetComponent<UAnimation::RollOverAnimation>()) roll->Play(isReverse, onComplete);
}

void GOUtils::RollToFront(GameObject* objRoll, const Action& onComplete) {
  if (objRoll == nullptr) return;
  if (auto* roll = objRoll->GetComponent<UAnimation::RollOverAnimation>()) roll->RollToFront(onComplete);
}

void GOUtils::RollToBack(GameObject* objRoll, const Action& onComplete) {
  if (objRoll == nullptr) return;
  if (auto* roll = objRoll->GetComponent<UAnimation::RollOverAnimation>()) roll->RollToBack(onComplete);
}

void GOUtils::TextRun(GameObject* obj, const std::string& content, int runTimes, float moveSpeed, float preWaitTime,
                      float endWaitTime, const Action& onRunComplete) {
  if (obj == nullptr) return;
  auto* run = obj->GetOrAddComponent<UIRunText>();
  // Zero counts differently for speed and waits: a moveSpeed of 0 keeps the current speed, while a
  // wait of 0 is a real value and replaces the old one. A wait of -1 keeps it.
  if (moveSpeed > 0) run->set_moveSpeed(moveSpeed);
  if (preWaitTime >= 0) run->set_preWaitingTime(preWaitTime);
  // Assigned without a test, unlike the times: an empty callback clears the one left by an earlier
  // run.
  run->onTextRunComplete = onRunComplete;
  if (endWaitTime >= 0) run->set_endWaitingTime(endWaitTime);
  // Comes last so that the run starts with the settings above. Counts of -3, 0 and 1 all give one
  // run; 2 gives two.
  run->Run(content, runTimes < 2 ? 1 : runTimes);
}

}  // namespace qv
