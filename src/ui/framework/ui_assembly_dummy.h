// Designer helpers around units: UIAssemblyDummy is a placeholder that loads another unit and
// shows it as its child; UIAssemblyWrapper is a unit that toggles itself with configured delays.
// Both are wired to designer events. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "resources/refs/object_light_ref.h"
#include "ui/framework/ui_assembly.h"

namespace qv {

class UIAssemblyDummy : public engine::Behaviour {
 public:
  ObjectLightRef _source;
  bool _asyncMode = false;

  UIAssembly* ui() const { return _ui.get(); }
  // Loads the source unit (asynchronously in async mode) and shows it under the dummy.
  void Show();
  // Hides the loaded unit, when there is one.
  void Hide();

 private:
  void Place(UIAssembly* unit);
  engine::Ref<UIAssembly> _ui;
};

class UIAssemblyWrapper : public UIAssembly {
 public:
  float showDelay = 0;
  float hideDelay = 0;
  void AutoChangeVisible() { InvertVisibleDelay(showDelay, hideDelay); }
};

}  // namespace qv
