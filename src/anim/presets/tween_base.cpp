/*
 * Plays single tweens on a component's available target: each call makes a new tween, gives it
 * timing and an action, and starts it. The colour switcher does the same for a colour passed by
 * the caller.
 */
#include "anim/presets/tween_base.h"

#include "anim/tween.h"
#include "anim/tween_ext.h"
#include "engine/ui/images/image.h"

namespace qv::UAnimation {

void TweenBaseAction::Play() {
  Tween* tween = Tween::Make(availableTarget());
  if (tween == nullptr) return;
  tween->Duration(time).Ease(ease.func()).IgnoreSystemTimeScale(ignoreTimeScale);
  AddAction(*tween);
  // Passed without a move, so onComplete is still there for the next Play.
  tween->Go(onComplete);
}

void TweenMove::AddAction(Tween& tween) const { TweenExt::Move(tween, delta); }
void TweenMoveTo::AddAction(Tween& tween) const { TweenExt::MoveTo(tween, position); }
void TweenImageColorTo::AddAction(Tween& tween) const { TweenExt::GraphicColorTo(tween, targetColor); }

void ImageColorSwitcher::ChangeColorTo(engine::Color c) {
  Tween* tween = Tween::Make(availableTarget());
  if (tween == nullptr) return;
  TweenExt::GraphicColorTo(*tween, c).Ease(availableEaseFunc()).Duration(time).Go();
}

void ImageColorSwitcher::Awake() {
  engine::GameObject* go = availableTarget();
  // Without a target or an Image on it, no colour is set.
  if (engine::Image* image = go != nullptr ? go->GetComponent<engine::Image>() : nullptr)
    image->set_color(originalColor);
}

}  // namespace qv::UAnimation
