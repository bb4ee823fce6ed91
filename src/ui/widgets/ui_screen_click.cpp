/*
 * Moves one object to the pointer at each press and plays an animation on it. The instance
 * registers itself in Awake or is found by a search when none is registered, so Init can work
 * before Awake has run. The parent and the animation helper are looked up on first use and then
 * kept.
 */
#include "ui/widgets/ui_screen_click.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/input/input.h"

namespace qv {

namespace {

// The registered instance; a destroyed one reads as none.
engine::Ref<UIScreenClick>& Registered() {
  static engine::Ref<UIScreenClick> instance;
  return instance;
}

}  // namespace

UIScreenClick* UIScreenClick::INSTANCE() {
  engine::Ref<UIScreenClick>& instance = Registered();
  if (!instance) instance = engine::Engine::Current().FindObjectOfType<UIScreenClick>(true);
  return instance.get();
}

void UIScreenClick::Init(const std::string& spinePath, const std::string& animationName) {
  UIScreenClick* instance = INSTANCE();
  if (instance == nullptr) return;
  instance->spinePath = spinePath;
  instance->animationName = animationName;
}

void UIScreenClick::Awake() { Registered() = this; }

void UIScreenClick::OnDestroy() {
  // A newer instance may have registered itself since, and its registration has to survive this
  // one's end.
  if (Registered().get() == this) Registered() = nullptr;
}

engine::Transform* UIScreenClick::parent() {
  if (!_parent) _parent = transform()->parent();
  return _parent.get();
}

SpineUIHelper* UIScreenClick::spineHelper() {
  if (!_spineHelper) _spineHelper = gameObject()->GetOrAddComponent<SpineUIHelper>();
  return _spineHelper.get();
}

void UIScreenClick::Update() {
  engine::Transform* p = parent();
  if (p == nullptr || !engine::Input::GetMouseButtonDown(0)) return;
  const engine::Vector2 pointer = engine::Input::mousePosition();
  _clickPos = {pointer.x, pointer.y, 0};
  // localPosition is measured in the parent's space, so the pointer is converted through the
  // parent and not through this transform.
  transform()->localPosition = p->InverseTransformPoint(_clickPos);
  SpineUIHelper* helper = spineHelper();
  helper->SetSpinePath(spinePath);
  helper->PlayImmediately(animationName);
}

}  // namespace qv
