// The component every pooled scene object carries: the template name its pool is filed under
// and the designer events raised when it is handed out or returned. Main thread only.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "resources/pools/qv_pool_item.h"
#include "resources/pools/ui_events.h"

namespace qv {

class GameObjectPoolContainer;

class PoolGameObject : public QVPoolItem {
 public:
  // The normalised template name of the instance's pool.
  std::string prefabName;
  // The container that holds the instance while it is busy, or none.
  engine::Ref<GameObjectPoolContainer> poolContainer;

  // Returns this object to its pool.
  void Release();
  // Raise the designer events OnFree and OnBusy.
  void FireFreeEvent() { _uiEvents.InvokeEvent(UIEventType::OnFree); }
  void FireBusyEvent() { _uiEvents.InvokeEvent(UIEventType::OnBusy); }
  UIEvents& uiEvents() { return _uiEvents; }

 private:
  UIEvents _uiEvents;
};

}  // namespace qv
