// The UI root of one engine scene: places UI units under numbered level roots ("Level_0" to
// "Level_<totalPageLevel>", direct children of the scene object), keeps one page stack per
// level, loads pages on demand from the scene's page lists, and offers the page operations
// navigation is built on: show (at once or as an ordered asynchronous request), hide, back and
// back-until, and showing or hiding other units by name. Units are addressed by their object
// name, the page url. Every unit the scene knows is held in its cache. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/queue/async_action.h"
#include "services/queue/callback.h"
#include "ui/framework/ui_cache.h"
#include "ui/framework/ui_page_types.h"

namespace qv {

class DynamicUIPageCollection;
class UIAssembly;
class UIPage;

class UIScene : public engine::Behaviour {
 public:
  // Told of every unit added to a scene (per engine).
  static Callback<void(const std::string&, UIAssembly*)>& OnUIAttached();
  // Capacity given to every scene's cache (per engine; 10 by default).
  static int UICacheCapacity();
  static void set_UICacheCapacity(int capacity);

  // Where page templates are looked up, in order (entries may be missing).
  std::vector<engine::Ref<DynamicUIPageCollection>> _dynamicLoadPages;
  std::string _sceneMusic;
  bool _awakeActive = true;
  // Highest level; roots and stacks exist for levels 0 to totalPageLevel. Levels grow when a
  // unit asks for a higher one, up to kMaxPageLevel: designer data asking for more (a level of a
  // million would make a million roots) is refused with a log line.
  int totalPageLevel = 5;
  static constexpr int kMaxPageLevel = 31;
  std::string defaultUIPage;
  int defaultUIPageLevel = 0;

  // --- pages -----------------------------------------------------------------------------
  // Loads (when needed), places and shows the page; its url is pushed on its level's stack when
  // the show completes.
  void ShowPage(const std::string& url, UIPageShowType showType = UIPageShowType::Single, bool lastSibling = true,
                float delay = 0, Action onShowCancel = nullptr, int pageLevel = -1, bool noCoroutine = false);
  // As ShowPage, loading asynchronously; the scene's asynchronous shows run one after another.
  // The request completes with the page (a UIPage*) once its show completed, was cancelled or
  // was superseded, and with none when the page failed to load.
  std::shared_ptr<AsyncAction> ShowPageAsync(const std::string& url, UIPageShowType showType, bool lastSibling = true,
                                             float delay = 0, Action onShowCancel = nullptr, int pageLevel = -1);
  // Hides the page (popping it first when asked, then firing its OnPopup); true when found or
  // for an empty url.
  bool HidePage(const std::string& url, bool popStack = false);
  // Leaves the level's current page and shows the one below it; false when the current page
  // cannot be left.
  bool BackPage(int level = 0);
  // Pops and hides the level's pages until `name` is its current page; false when the stack ran
  // empty first (every page of the level popped).
  bool BackPageUntil(int level, const std::string& name);
  bool BackPageUntil(const std::string& name) { return BackPageUntil(0, name); }
  UIPage* GetPage(const std::string& url) const;
  // The page found among the scene's units, else loaded through the cache; none while a scene
  // jump is loading. Throws std::runtime_error for a url in no page list or a load that gives
  // no page.
  UIPage* LoadPage(const std::string& url);
  std::string GetCurPageUrl(int level = 0) const;
  UIPage* GetCurPage(int level = 0) const { return GetPage(GetCurPageUrl(level)); }
  std::string GetTopPageUrl() const;
  int GetTopPageLevel() const;
  bool IsTopUrl(const std::string& url) const { return !_topPageUrl.empty() && _topPageUrl == url; }
  int GetPageRunningLevel(const std::string& url) const;
  const std::string& topPageUrl() const { return _topPageUrl; }
  // The urls of a level's stack, bottom first (empty outside the levels).
  std::vector<std::string> StackUrls(int level) const;

  // --- other units -----------------------------------------------------------------------
  // Puts a loaded unit under the scene and, when new to the cache, stores and announces it.
  void AddUI(UIAssembly* unit);
  UIAssembly* FindUIByName(const std::string& name);
  bool ContainsUI(const std::string& name) { return uiCache().ContainsKey(name); }
  // Loads (when needed), places and shows a unit that never enters a page stack.
  void ShowUIAssembly(const std::string& url, int pageLevel = -1);
  bool HideUIAssembly(const std::string& url);
  void HideAllUIAssembly();
  void RemoveUIAssembly(const std::string& name, bool needNotify = false) { uiCache().Remove(name, needNotify); }
  // Makes a cached unit the most recently used again.
  void RefreshUICache(UIAssembly* unit);
  // Makes the scene current, then runs `onPreStart` and onStart.
  void TriggerCustomStart(Action onPreStart = nullptr);

  void set_onStart(Action onStart) { _onStart = std::move(onStart); }
  void set_onDestroy(Action onDestroy) { _onDestroy = std::move(onDestroy); }
  const std::string& sceneMusic() const { return _sceneMusic; }
  void set_sceneMusic(std::string music) { _sceneMusic = std::move(music); }
  UICache& uiCache();
  int uiCacheCapacity() const { return _uiCacheCapacity; }
  void set_uiCacheCapacity(int capacity);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void BuildPages();
  void BuildLevelRoots();
  int PushPageLevel(const std::string& url, UIAssembly* unit, int pageLevel = -1);
  void PushStack(const std::string& url, int level, UIPageShowType showType, UIPageBackType backType);
  void PopStack(const std::string& url);
  void PopStackAt(const std::string& url, int level);
  // Pops the url from `level`, hides its page and fires OnPopup.
  void HidePageAt(const std::string& url, int level);
  // Shows the level's new current page again after a back, without pushing it.
  void ShowCurrentAfterBack(const std::string& url);
  std::shared_ptr<AsyncAction> LoadPageAsync(const std::string& url);
  void RunShowStep(const std::string& url, UIPageShowType showType, bool lastSibling, float delay,
                   const Action& onShowCancel, int pageLevel, const std::shared_ptr<AsyncAction>& request);
  std::string FindAssetPath(const std::string& name) const;
  std::string RequireAssetPath(const std::string& url) const;
  void EnsureUIAttach(UIAssembly* unit);
  void NotifyUIAttached(UIAssembly* unit);
  bool LevelInRange(int level) const { return level >= 0 && level < static_cast<int>(_uiLevelRoots.size()); }

  Action _onStart;
  Action _onDestroy;
  std::unique_ptr<UICache> _uiCache;
  int _uiCacheCapacity = 10;
  std::string _topPageUrl;
  std::vector<std::vector<UIPageStackInfo>> _uiLevelPageStack;
  std::vector<engine::Ref<engine::GameObject>> _uiLevelRoots;
  std::map<std::string, int> _runningPageLevel;
  std::shared_ptr<AsyncAction> _showPageAsyncTask;
};

// Depth first over the hierarchy: every inactive object is activated, its children visited and
// deactivated again, so that every component below has been created.
void Warm(engine::GameObject* root);

}  // namespace qv
