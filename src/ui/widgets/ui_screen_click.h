// The touch feedback: plays a short skeletal animation at every press of the primary pointer,
// placed under the pointer in its parent's space (screen pixels taken as world coordinates, as
// on an overlay canvas). There is at most one; scripts configure it. Main thread only.
#pragma once

#include <string>

#include "anim/spine/spine_ui_helper.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qv {

class UIScreenClick : public engine::Behaviour {
 public:
  // The registered instance, else the first one among the loaded objects (then registered).
  static UIScreenClick* INSTANCE();
  // Sets the instance's two names; nothing without an instance (the values are not kept).
  static void Init(const std::string& spinePath, const std::string& animationName);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  engine::Transform* parent();
  SpineUIHelper* spineHelper();
  engine::Vector3 clickPos() const { return _clickPos; }

  std::string spinePath;
  std::string animationName = "Animation";

 private:
  engine::Ref<engine::Transform> _parent;
  engine::Ref<SpineUIHelper> _spineHelper;
  engine::Vector3 _clickPos;
};

}  // namespace qv
