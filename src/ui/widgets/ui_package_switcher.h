// Fires one editor-configured event chosen by the application identifier, so that one template
// object adapts to several builds of the application. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"

namespace qv {

struct UIPackageSelector {
  // Matches when the application identifier contains it; the empty text always matches.
  std::string packageID;
  // The selector's event, made on first use (selectors move while the list grows).
  engine::EngineEvent<>& selectEvent() {
    if (!_selectEvent) _selectEvent = std::make_unique<engine::EngineEvent<>>();
    return *_selectEvent;
  }

 private:
  std::unique_ptr<engine::EngineEvent<>> _selectEvent;
};

class UIPackageSwitcher : public engine::Behaviour {
 public:
  // Fires the event of the first matching selector, at most one.
  void Awake() override;

  std::vector<UIPackageSelector> selectorList;
};

}  // namespace qv
