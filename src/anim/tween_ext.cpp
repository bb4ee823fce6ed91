/*
 * Configures a tween's actions from plain arguments. Each adder except GroupAlphaTo fetches its
 * action from the tween, which makes and registers it on first use, and hands it the values;
 * GroupAlphaTo goes through ValueTo with a callback of its own. No adder calls Go, so the chain
 * still has to start the run.
 */
#include "anim/tween_ext.h"

#include "anim/action_graphic.h"
#include "anim/action_rect.h"
#include "anim/action_transform.h"

namespace qv::UAnimation {

// The adders share their names with the action classes: the classes are named in full here.
using MoveToAction = UAnimation::MoveTo;
using ValueToAction = UAnimation::ValueTo;
using PathToAction = UAnimation::PathTo;
using CircleAction = UAnimation::Circle;

Tween& TweenExt::MoveTo(Tween& tween, engine::Vector3 pos) {
  tween.GetAction<MoveToAction>().To(pos);
  return tween;
}

Tween& TweenExt::MoveTo(Tween& tween, engine::Vector3 from, engine::Vector3 to) {
  tween.GetAction<MoveToAction>().From(from).To(to);
  return tween;
}

Tween& TweenExt::MoveTo(Tween& tween, engine::GameObject* objFrom, engine::GameObject* objTo) {
  // The action is fetched before the null checks, so even two null objects leave a move registered
  // on the tween.
  MoveToAction& move = tween.GetAction<MoveToAction>();
  if (objFrom != nullptr) move.FromObject(objFrom->transform());
  if (objTo != nullptr) move.ToObject(objTo->transform());
  return tween;
}

Tween& TweenExt::ScaleTo(Tween& tween, engine::Vector3 scale) {
  tween.GetAction<UAnimation::ScaleTo>().To(scale);
  return tween;
}

Tween& TweenExt::ScaleTo(Tween& tween, engine::Vector3 from, engine::Vector3 to) {
  tween.GetAction<UAnimation::ScaleTo>().From(from).To(to);
  return tween;
}

Tween& TweenExt::RotateTo(Tween& tween, engine::Vector3 rotation) {
  return tween.GetAction<UAnimation::RotateTo>().To(rotation);
}

Tween& TweenExt::RotateTo(Tween& tween, engine::Vector3 from, engine::Vector3 to) {
  // To yields the tween that is returned here, not the action, so From has to come before it in
  // the chain.
  return tween.GetAction<UAnimation::RotateTo>().From(from).To(to);
}

Tween& TweenExt::ValueTo(Tween& tween, float from, float to, ValueToAction::ValueCallback onValueUpdate) {
  tween.GetAction<ValueToAction>().Setup(from, to, std::move(onValueUpdate));
  return tween;
}

Tween& TweenExt::Move(Tween& tween, engine::Vector3 delta) { return tween.GetAction<UAnimation::Move>().To(delta); }

Tween& TweenExt::GraphicColorTo(Tween& tween, engine::Color color) {
  tween.GetAction<UAnimation::GraphicColorTo>().To(color);
  return tween;
}

Tween& TweenExt::GroupFadeTo(Tween& tween, float from, float to) {
  tween.GetAction<UAnimation::GroupFadeTo>().From(from).To(to);
  return tween;
}

Tween& TweenExt::GroupAlphaTo(Tween& tween, float from, float to) {
  engine::CanvasGroup* group = tween.gameObject()->GetOrAddComponent<engine::CanvasGroup>();
  // Prepare shows no start state while a delay is set, so the alpha is set here: with from 0 and a
  // delay of 0.5 the group already stands at 0 during that half second instead of at its old
  // alpha.
  group->set_alpha(from);
  // The callback holds a Ref because the group can be destroyed before the tween; get() then gives
  // null and the step is skipped. A later ValueTo on this tween sets up the same action again, so
  // the two cannot run side by side.
  return ValueTo(tween, from, to, [target = engine::Ref<engine::CanvasGroup>(group)](float alpha) {
    if (engine::CanvasGroup* g = target.get()) g->set_alpha(alpha);
  });
}

Tween& TweenExt::AlphaTo(Tween& tween, float from, float to) {
  Fade& fade = tween.GetAction<Fade>();
  fade.From(from);
  fade.To(to);
  return tween;
}

Tween& TweenExt::PathTo(Tween& tween, PathToAction::PathFunction pathFunc) {
  tween.GetAction<PathToAction>().SetPathFunc(std::move(pathFunc));
  return tween;
}

Tween& TweenExt::ImageFill(Tween& tween, float from, float to) {
  tween.GetAction<UAnimation::ImageFill>().From(from).To(to);
  return tween;
}

Tween& TweenExt::Circle(Tween& tween, engine::Vector2 center, float radius, float fromDegree, float toDegree) {
  tween.GetAction<CircleAction>().SetCenter(center).SetRadius(radius).From(fromDegree).To(toDegree);
  return tween;
}

Tween& TweenExt::RectSize(Tween& tween, engine::Vector2 toSize) {
  tween.GetAction<RectTransformSize>().To(toSize);
  return tween;
}

Tween& TweenExt::AnchorTo(Tween& tween, engine::Vector2 to) {
  tween.GetAction<UAnimation::AnchorTo>().To(to);
  return tween;
}

}  // namespace qv::UAnimation
