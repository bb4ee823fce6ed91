// A placeholder inside a page (or any unit) that knows the template of one sub-panel: it loads
// the template under itself on request (at once or over frames), names the instance, announces
// it to the scripts under a path naming the slot ("<page>/<loader path>/<group name>") and
// shows or hides it. A loader holds at most one group. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "services/queue/callback.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_page.h"

namespace qv {

class UIGroupLoader : public engine::Behaviour {
 public:
  using LoadDone = Callback<void(UIGroup*)>;

  // Told of every loaded group with its whole path (per engine).
  static Callback<void(const std::string&, UIGroup*)>& OnUIGroupAttached();

  bool isAutoLoad = false;
  bool isAsyncLoad = false;
  std::string groupName;
  std::string groupPrefabName;

  UIGroup* uiGroup() const { return _uiGroup.get(); }
  void set_uiGroup(UIGroup* group) { _uiGroup = group; }
  UIPage* uiPage() const { return _uiPage.get(); }
  ActionSelector* loaderAction() const { return _loaderAction.get(); }
  const std::string& pageName() const { return _pageName; }
  const std::string& loaderName() const { return _loaderName; }
  const std::string& groupWholePath() const { return _groupWholePath; }

  // Activates the loader and loads its group (the configured way), then reports it.
  void LoadUIGroup(LoadDone onLoadDone = nullptr);
  // Loads at once; nothing unless the game runs, no group is loaded and a template is named.
  void LoadUIGroupSync();
  // Loads over frames under the same conditions; `onLoadDone` gets the group or none.
  void LoadUIGroupAsync(LoadDone onLoadDone = nullptr);
  // True loads (when needed) and shows the group; false hides it.
  void SetGroupActive(bool isActive);
  void SelectAction(const std::string& name);
  void SelectGroupAction(const std::string& name);

  void Awake() override;

 private:
  void FindPage();
  bool CanLoad() const;
  void TakeInstance(engine::GameObject* instance);
  void AttachUIGroup(UIGroup* group);

  engine::Ref<UIGroup> _uiGroup;
  engine::Ref<UIPage> _uiPage;
  engine::Ref<ActionSelector> _loaderAction;
  std::string _pageName;
  std::string _loaderName;
  std::string _groupWholePath;
};

}  // namespace qv
