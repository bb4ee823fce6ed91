// Conditional activation: when its object is created, UIActiveSwither decides once whether the
// object is shown - by a release switch, the game's language, the application identifier, a
// value of the local store or the server time - sets the object's active state and fires the
// designer event of the outcome. A store condition without "key|value" form counts as unset.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"

namespace qv {

class UIActiveSwither : public engine::Behaviour {
 public:
  // The decision, without acting on it.
  bool Decide() const;

  void Awake() override;

  bool isUIDontDestroy = false;
  bool isUIEditorActive = true;  // not consulted by the decision
  bool isUIDebugActive = true;   // not consulted by the decision
  bool isUIReleaseActive = false;
  // 2: active when the game runs in Chinese.
  int targetActiveLanguage = 0;
  // Active when the application identifier contains one of them.
  std::vector<std::string> _targetActivePackageList;
  // "key|value": active when the local store holds that value under that key.
  std::string _targetLocalDBKV;
  // Unix seconds; 0: no time condition; positive: active from then on; negative: active before
  // its absolute value.
  int64_t _targetTime = 0;
  engine::EngineEvent<> _activeEvent;
  engine::EngineEvent<> _inActiveEvent;
};

}  // namespace qv
