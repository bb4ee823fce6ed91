// UICommonWrapper: one-line actions on its object that designers wire to events and scripts
// call: activation with OnActive and OnInActive events, single coordinates of the transform,
// colour and alpha of its graphic, returns to the object pool, sounds and the escape switch.
// Each coordinate setter reads the current vector (or quaternion), replaces one component and
// writes it back. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "resources/pools/ui_events.h"

namespace engine {
class GameObject;
}

namespace qv {

class UICommonWrapper : public engine::Behaviour {
 public:
  // Activates or deactivates the object; OnInActive fires before a deactivation that hides it,
  // OnActive after an activation that shows it (only when the wrapper has such an entry).
  void SetActive(bool isActive);
  // `obj` (the wrapper's own object when null) becomes active exactly when it was not shown.
  void SetActiveInverse(engine::GameObject* obj);
  // Every direct child gets that active state.
  void SetChildActive(bool isActive);

  void SetLocalPositionX(float x);
  void SetLocalPositionY(float y);
  void SetPositionX(float x);
  void SetPositionY(float y);
  void SetPositionZ(float z);
  void SetLocalScaleX(float x);
  void SetLocalScaleY(float y);
  // One component of the world rotation quaternion; the others and w stay.
  void SetRotationX(float x);
  void SetRotationY(float y);
  void SetRotationZ(float z);
  void SetLocalRotationX(float x);
  void SetLocalRotationY(float y);
  void SetLocalRotationZ(float z);
  // One component of the world Euler angles, in degrees.
  void SetEulerAnglesX(float x);
  void SetEulerAnglesY(float y);
  void SetEulerAnglesZ(float z);
  void SetLocalEulerAnglesX(float x);
  void SetLocalEulerAnglesY(float y);
  void SetLocalEulerAnglesZ(float z);

  // The alpha of the object's UI graphic, else of its sprite renderer; nothing without either.
  void SetAlpha(float alpha);
  // CUtils::GetColor(strColor) for the UI graphic, else the sprite renderer.
  void SetColor(const std::string& strColor);
  // Returns `obj` (the wrapper's own object when null) to its object pool.
  void ReleaseGamePoolObject(engine::GameObject* obj = nullptr);
  void ReleasePoolObject(engine::GameObject* obj);
  // Raises the wrapper's first event entry of that type.
  void FireUIEvent(UIEventType type) { _uiEvents.InvokeEvent(type); }
  void PlaySound(const std::string& soundName);
  void PauseMusic(bool isPause = true);
  // Switches the escape key of every page on or off.
  void SetEscapeEnable(bool isEnable);

  UIEvents& uiEvents() { return _uiEvents; }

 private:
  UIEvents _uiEvents;
};

}  // namespace qv
