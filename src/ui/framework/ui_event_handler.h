// UIEventHandler: one-line actions that designers wire to events (scripts do not reach it):
// the anchored position and scale of its object, whether the current UI scene takes touches,
// sounds, the music pause and the escape switch of the pages. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace qv {

class UIEventHandler : public engine::Behaviour {
 public:
  // The anchored position's x (or y); nothing without a rectangle transform.
  void SetPositionX(float x);
  void SetPositionY(float y);
  // Local scale (scale, scale, 1).
  void SetScale(float scale);
  // The current UI scene's canvas group (added when missing) blocks pointer rays exactly when
  // `touchable`; nothing while there is no UI scene.
  void SetTouchable(bool touchable);
  void PlaySound(const std::string& soundName);
  void PauseMusic(bool isPause);
  // Switches the escape key of every page on or off.
  void SetEscapeEnable(bool isEnable);
};

}  // namespace qv
