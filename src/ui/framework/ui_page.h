// The unit of a full page, the one a UI scene's page stacks hold: its back behaviour, its
// unloading policy, the return of pooled objects when it hides, and the Escape key, which the
// scene's top page reports to a script hook or hands to its most recently shown escape group.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "services/queue/callback.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_page_types.h"

namespace qv {

class UIGroup;
class UIScene;

class UIPage : public UIAssembly {
 public:
  // Script hooks for the Escape key on the top page, and on its escape groups.
  static Callback<void(const std::string&)>& OnPageEscape();
  static Callback<void(UIGroup*)>& OnGroupEscape();
  // Master switch of escape handling (per engine; on by default).
  static bool EnableEscape();
  static void set_EnableEscape(bool enable);

  UIPageBackType backType = UIPageBackType::Support;
  bool isRecyclePool = true;
  UIPageUnLoadType _unloadType = UIPageUnLoadType::Auto;

  UIPageUnLoadType unloadType() const { return _unloadType; }
  // The remembered scene, else the nearest one on the page's object or above (then remembered).
  UIScene* uiScene();
  // Hides the page through its scene, popping it from its stack when asked.
  void HideUIpage(bool popStack = true);
  // Registers a shown escape group (once).
  void AddEscapeGroup(UIGroup* group);
  void RemoveEscapeGroup(UIGroup* group);
  void SetEscapeEnable(bool isEnable) { set_EnableEscape(isEnable); }
  const std::vector<engine::Ref<UIGroup>>& escapeGroups() const { return _escGroupList; }

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<UIScene> _uiScene;
  std::vector<engine::Ref<UIGroup>> _escGroupList;
};

}  // namespace qv
