/*
 * Applies small changes to the wrapper's object, or passes a call on to the pool, the audio
 * classes or UIPage. The coordinate setters for world space and local Euler angles go through the
 * helpers below: With swaps one component in a copy, and the helper writes the whole value back.
 * World rotations end in SetWorldRotation, which turns them into the local rotation that the
 * transform stores. SetAlpha and SetColor share ChangeColor and differ in the change they pass to
 * it.
 */
#include "ui/framework/ui_common_wrapper.h"

#include "engine/core/gameobject.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/world/renderer.h"
#include "media/audio_manager.h"
#include "media/audio_player.h"
#include "resources/pools/game_object_pool.h"
#include "services/utils/c_utils.h"
#include "ui/framework/ui_page.h"

namespace qv {

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

enum Axis { X = 0, Y = 1, Z = 2 };

// The vector (or quaternion) with one of its x, y and z replaced.
template <class V>
V With(V v, Axis axis, float value) {
  (axis == X ? v.x : axis == Y ? v.y : v.z) = value;
  // `v` is a parameter copy and the conditional above yields a reference to one of its members, so
  // the caller's value stays as it was: With({1, 2, 3}, Y, 9) returns {1, 9, 3}.
  return v;
}

void SetWorldRotation(Transform& t, Quaternion world) {
  // World rotation is parent rotation times local rotation, so the parent's inverse is applied on
  // the left. With a parent turned 30 degrees about Z and a wanted world turn of 90, the local
  // turn becomes 60. A root has no parent to undo.
  t.localRotation = t.parent() != nullptr ? t.parent()->rotation().inverse() * world : world;
}
void SetPosition(Transform& t, Axis axis, float value) { t.set_position(With(t.position(), axis, value)); }
void SetRotation(Transform& t, Axis axis, float value) { SetWorldRotation(t, With(t.rotation(), axis, value)); }
void SetEulerAngles(Transform& t, Axis axis, float value) {
  // The angles are derived from the quaternion at each call: (0, 90, 0) with Z set to 45 is
  // rebuilt from (0, 90, 45). One rotation can be written as several angle triples, so the two
  // kept angles may differ from those a caller set earlier.
  const Vector3 e = With(t.rotation().eulerAngles(), axis, value);
  SetWorldRotation(t, Quaternion::Euler(e.x, e.y, e.z));
}
void SetLocalEulerAngles(Transform& t, Axis axis, float value) {
  t.set_localEulerAngles(With(t.localEulerAngles(), axis, value));
}

// Gives the colour of the object's UI graphic, changed by `change`, back to it; else the same
// for its sprite renderer.
template <class F>
void ChangeColor(engine::GameObject& go, F&& change) {
  // A graphic's colour is read into a local and handed back through its setter, whereas the sprite
  // renderer's colour is a plain field that `change` edits in place. When both exist, the sprite
  // is left alone.
  if (auto* graphic = go.GetComponent<engine::Graphic>()) {
    engine::Color c = graphic->color();
    change(c);
    graphic->set_color(c);
  } else if (auto* sprite = go.GetComponent<engine::SpriteRenderer>()) {
    change(sprite->color);
  }
}

}  // namespace

void UICommonWrapper::SetActive(bool isActive) {
  engine::GameObject* go = gameObject();
  // Sampled before SetActive because both event tests need the old state: activating a shown
  // object or deactivating a hidden one raises nothing.
  const bool wasShown = go->activeInHierarchy() && go->activeSelf();
  // Raised while the object is still active, so listeners run before it is hidden.
  if (!isActive && wasShown && _uiEvents.Contains(UIEventType::OnInActive))
    _uiEvents.InvokeEvent(UIEventType::OnInActive);
  go->SetActive(isActive);
  if (isActive && !wasShown && _uiEvents.Contains(UIEventType::OnActive)) _uiEvents.InvokeEvent(UIEventType::OnActive);
}

void UICommonWrapper::SetActiveInverse(engine::GameObject* obj) {
  engine::GameObject* go = obj != nullptr ? obj : gameObject();
  // An object that is active itself under an inactive parent counts as not shown, so it is set
  // active, which leaves its own flag as it was.
  go->SetActive(!(go->activeSelf() && go->activeInHierarchy()));
}

void UICommonWrapper::SetChildActive(bool isActive) {
  // A child's activation may move the others; walk a copy.
  const std::vector<Transform*> children = transform()->children();
  for (Transform* child : children) child->gameObject()->SetActive(isActive);
}

// Local values are fields and can be written directly; the world position depends on the parents
// and must go through set_position.
void UICommonWrapper::SetLocalPositionX(float x) { transform()->localPosition.x = x; }
void UICommonWrapper::SetLocalPositionY(float y) { transform()->localPosition.y = y; }
void UICommonWrapper::SetPositionX(float x) { SetPosition(*transform(), X, x); }
void UICommonWrapper::SetPositionY(float y) { SetPosition(*transform(), Y, y); }
void UICommonWrapper::SetPositionZ(float z) { SetPosition(*transform(), Z, z); }
void UICommonWrapper::SetLocalScaleX(float x) { transform()->localScale.x = x; }
void UICommonWrapper::SetLocalScaleY(float y) { transform()->localScale.y = y; }
void UICommonWrapper::SetRotationX(float x) { SetRotation(*transform(), X, x); }
void UICommonWrapper::SetRotationY(float y) { SetRotation(*transform(), Y, y); }
void UICommonWrapper::SetRotationZ(float z) { SetRotation(*transform(), Z, z); }
// `x` is a raw quaternion component, not an angle; SetLocalEulerAnglesX is the setter that works
// on angles.
void UICommonWrapper::SetLocalRotationX(float x) { transform()->localRotation.x = x; }
void UICommonWrapper::SetLocalRotationY(float y) { transform()->localRotation.y = y; }
void UICommonWrapper::SetLocalRotationZ(float z) { transform()->localRotation.z = z; }
void UICommonWrapper::SetEulerAnglesX(float x) { SetEulerAngles(*transform(), X, x); }
void UICommonWrapper::SetEulerAnglesY(float y) { SetEulerAngles(*transform(), Y, y); }
void UICommonWrapper::SetEulerAnglesZ(float z) { SetEulerAngles(*transform(), Z, z); }
void UICommonWrapper::SetLocalEulerAnglesX(float x) { SetLocalEulerAngles(*transform(), X, x); }
void UICommonWrapper::SetLocalEulerAnglesY(float y) { SetLocalEulerAngles(*transform(), Y, y); }
void UICommonWrapper::SetLocalEulerAnglesZ(float z) { SetLocalEulerAngles(*transform(), Z, z); }

void UICommonWrapper::SetAlpha(float alpha) {
  // Red, green and blue keep their current values, while SetColor replaces all four channels,
  // alpha included.
  ChangeColor(*gameObject(), [alpha](engine::Color& c) { c.a = alpha; });
}

void UICommonWrapper::SetColor(const std::string& strColor) {
  const engine::Color color = CUtils::GetColor(strColor);
  ChangeColor(*gameObject(), [color](engine::Color& c) { c = color; });
}

void UICommonWrapper::ReleaseGamePoolObject(engine::GameObject* obj) {
  GameObjectPool::ReleaseObject(obj != nullptr ? obj : gameObject());
}

// Passes `obj` on as it is; the fallback to the wrapper's own object exists only in
// ReleaseGamePoolObject.
void UICommonWrapper::ReleasePoolObject(engine::GameObject* obj) { GameObjectPool::ReleaseObject(obj); }

void UICommonWrapper::PlaySound(const std::string& soundName) { AudioPlayer::PlaySound(soundName); }

void UICommonWrapper::PauseMusic(bool isPause) { AudioManager::INSTANCE()->PauseMusic(isPause); }

void UICommonWrapper::SetEscapeEnable(bool isEnable) { UIPage::set_EnableEscape(isEnable); }

}  // namespace qv
