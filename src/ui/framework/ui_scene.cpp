/*
 * Runs a scene's UI: it finds or loads units, places them under level roots, and records pages on
 * a stack per level. A page show goes from LoadPage through PushPageLevel to the page's own Show,
 * and PushStack runs only when that show completes, hiding the previous page as the show type
 * asks. Hiding and going back pop the stack, hide the page and then fire OnPopup. Asynchronous
 * shows form a chain in which each request waits for the one before it. Awake must have built the
 * cache, roots and stacks before pages are shown.
 */
#include "ui/framework/ui_scene.h"

#include <algorithm>
#include <any>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "media/audio_player.h"
#include "services/logging/qv_debug.h"
#include "services/perf/game_perf.h"
#include "ui/framework/dynamic_ui_page_collection.h"
#include "ui/framework/scene_jump_manager.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene_manager.h"

namespace qv {

namespace {

struct SceneStatics {
  explicit SceneStatics(engine::Engine&) {}
  Callback<void(const std::string&, UIAssembly*)> onUIAttached;
  int uiCacheCapacity = 10;
};
SceneStatics& Statics() { return engine::Engine::Current().Module<SceneStatics>(); }

// Looks one level down only and takes the first child with the name, so siblings sharing a name
// hide one another.
engine::GameObject* DirectChild(const engine::Transform* parent, const std::string& name) {
  for (engine::Transform* child : parent->children())
    if (child->gameObject()->name() == name) return child->gameObject();
  return nullptr;
}

UIAssembly* AssemblyValue(const AsyncAction& done) {
  // The pointer form of any_cast gives null instead of throwing, and it matches the exact stored
  // type: a value stored as UIPage* would read as none here. Loads therefore complete with a
  // UIAssembly*.
  const auto* unit = std::any_cast<UIAssembly*>(&done.value());
  return unit != nullptr ? *unit : nullptr;
}

std::string CurrentSceneName() {
  UIScene* scene = UISceneManager::Current();
  return scene != nullptr ? scene->gameObject()->name() : std::string();
}

}  // namespace

Callback<void(const std::string&, UIAssembly*)>& UIScene::OnUIAttached() { return Statics().onUIAttached; }
int UIScene::UICacheCapacity() { return Statics().uiCacheCapacity; }
void UIScene::set_UICacheCapacity(int capacity) { Statics().uiCacheCapacity = capacity; }

void Warm(engine::GameObject* root) {
  if (root == nullptr) return;
  const bool wasInactive = !root->activeSelf();
  // The parent is activated before its children, since a child under an inactive parent would not
  // become active in the hierarchy.
  if (wasInactive) root->SetActive(true);
  // A copy, because code run by activation may add, remove or move children during the walk.
  const std::vector<engine::Transform*> children = root->transform()->children();
  for (engine::Transform* child : children) Warm(child->gameObject());
  if (wasInactive) root->SetActive(false);
}

// --- life ----------------------------------------------------------------------------------

void UIScene::Awake() {
  UISceneManager::RegisterScene(this);
  // The order matters: Warm creates the components that BuildPages looks for, and BuildPages reads
  // the scene's direct children before any unit is moved under a level root.
  Warm(gameObject());
  BuildPages();
  BuildLevelRoots();
  gameObject()->SetActive(_awakeActive);
  set_uiCacheCapacity(UICacheCapacity());
}

void UIScene::Start() {
  for (const std::string& name : uiCache().KeySet()) {
    // The null check passes over a unit that has left the cache by the time its name is reached,
    // for instance through the hook.
    if (UIAssembly* unit = uiCache().Get(name)) NotifyUIAttached(unit);
  }
  try {
    // Level -1 lets the page's own pageLevel decide. A default page in no page list makes this
    // throw, which ends in the log below.
    ShowPage(defaultUIPage, UIPageShowType::Single, true, 0, nullptr, -1, true);
  } catch (const std::exception& e) {
    QVDebug::LogError(e.what());
    return;  // a scene without its first page does not start
  }
  if (_onStart) _onStart();
}

void UIScene::OnEnable() {
  UISceneManager::SetActiveScene(gameObject()->name());
  AudioPlayer::PlayMusic(_sceneMusic);
}

void UIScene::OnDestroy() {
  UISceneManager::UnregisterScene(this);
  if (_onDestroy) _onDestroy();
  // Dropping the callbacks releases whatever they captured.
  _onStart = nullptr;
  _onDestroy = nullptr;
}

void UIScene::TriggerCustomStart(Action onPreStart) {
  UISceneManager::SetActiveScene(gameObject()->name());
  if (onPreStart) onPreStart();
  if (_onStart) _onStart();
}

UICache& UIScene::uiCache() {
  // Created on first use, so the cache can be reached before Awake has run.
  if (!_uiCache) _uiCache = std::make_unique<UICache>(_uiCacheCapacity);
  return *_uiCache;
}

void UIScene::set_uiCacheCapacity(int capacity) {
  _uiCacheCapacity = capacity;
  uiCache().set_capacity(capacity);
}

void UIScene::BuildPages() {
  uiCache().Clear();
  for (engine::Transform* child : transform()->children()) {
    if (auto* unit = child->gameObject()->GetComponent<UIAssembly>()) uiCache().Set(child->gameObject()->name(), unit);
  }
}

void UIScene::BuildLevelRoots() {
  if (totalPageLevel > kMaxPageLevel) {
    QVDebug::LogError(fmt::format("UIScene {}: totalPageLevel {} is above {}; levels stop at {}", gameObject()->name(),
                                  totalPageLevel, kMaxPageLevel, kMaxPageLevel));
    totalPageLevel = kMaxPageLevel;
  }
  // Roots and stacks grow together and share the level as index, which is why LevelInRange can
  // check the roots alone. A later call adds only what is missing: with levels 0 to 5 present and
  // totalPageLevel raised to 8, present is 6 and levels 6, 7 and 8 are added.
  const int present = static_cast<int>(_uiLevelRoots.size());
  if (present > totalPageLevel) return;
  for (int level = present; level <= totalPageLevel; ++level) {
    const std::string name = "Level_" + std::to_string(level);
    // A child already carrying the level's name is reused, so roots placed by a designer keep
    // their contents.
    engine::GameObject* root = DirectChild(transform(), name);
    if (root == nullptr) root = engine::Engine::Current().CreateGameObject(name);
    root->transform()->SetParent(transform(), false);
    _uiLevelRoots.emplace_back(root);
    _uiLevelPageStack.emplace_back();
  }
}

// --- levels and stacks -----------------------------------------------------------------------

int UIScene::PushPageLevel(const std::string& url, UIAssembly* unit, int pageLevel) {
  if (url.empty() || unit == nullptr) return 0;
  // -1 takes the unit's own pageLevel, and a result still below 0 becomes 0. With totalPageLevel
  // 5, a request for 8 grows the levels to 8, while a request for 40 is above the limit of 31 and
  // lands on level 5, not on 31.
  int level = pageLevel == -1 ? unit->pageLevel : pageLevel;
  if (level < 0) level = 0;
  if (level > kMaxPageLevel) {
    QVDebug::LogError(fmt::format("Page level {} of {} is above {}; it is placed on level {}", level, url,
                                  kMaxPageLevel, totalPageLevel));
    level = totalPageLevel;
  }
  if (level > totalPageLevel) {
    totalPageLevel = level;
    BuildLevelRoots();
  }
  if (engine::GameObject* root = _uiLevelRoots[static_cast<size_t>(level)].get())
    unit->transform()->SetParent(root->transform(), false);
  // The record outlives hiding and popping. GetPage and PopStack rely on it to know which root or
  // stack to look in, so it must change whenever a unit is moved to another level.
  _runningPageLevel[url] = level;
  return level;
}

int UIScene::GetPageRunningLevel(const std::string& url) const {
  auto it = _runningPageLevel.find(url);
  return it == _runningPageLevel.end() ? -1 : it->second;
}

UIPage* UIScene::GetPage(const std::string& url) const {
  if (url.empty()) return nullptr;
  const int level = GetPageRunningLevel(url);
  // A url that was never placed is sought among the scene's direct children, where freshly
  // attached units sit; a placed one only under its recorded level root.
  const engine::Transform* parent = transform();
  if (level >= 0) {
    if (!LevelInRange(level) || !_uiLevelRoots[static_cast<size_t>(level)]) return nullptr;
    parent = _uiLevelRoots[static_cast<size_t>(level)]->transform();
  }
  engine::GameObject* child = DirectChild(parent, url);
  return child != nullptr ? child->GetComponent<UIPage>() : nullptr;
}

std::string UIScene::GetCurPageUrl(int level) const {
  if (!LevelInRange(level)) return {};
  const auto& stack = _uiLevelPageStack[static_cast<size_t>(level)];
  return stack.empty() ? std::string() : stack.back().pageUrl;
}

std::vector<std::string> UIScene::StackUrls(int level) const {
  std::vector<std::string> urls;
  if (!LevelInRange(level)) return urls;
  for (const UIPageStackInfo& info : _uiLevelPageStack[static_cast<size_t>(level)]) urls.push_back(info.pageUrl);
  return urls;
}

std::string UIScene::GetTopPageUrl() const {
  const int level = GetTopPageLevel();
  if (level < 0) return {};
  const auto& stack = _uiLevelPageStack[static_cast<size_t>(level)];
  // GetTopPageLevel chose this level with the same backType test, so the search finds an entry.
  // With [A Support, B NonSupportNonBlock] it skips B and returns A.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (it->backType != UIPageBackType::NonSupportNonBlock) return it->pageUrl;
  return {};
}

int UIScene::GetTopPageLevel() const {
  // Higher levels win, but a level whose entries are all NonSupportNonBlock is passed over: with
  // such a page alone on level 2 and a Support page on level 0, the answer is 0.
  for (int level = static_cast<int>(_uiLevelPageStack.size()) - 1; level >= 0; --level) {
    for (const UIPageStackInfo& info : _uiLevelPageStack[static_cast<size_t>(level)])
      if (info.backType != UIPageBackType::NonSupportNonBlock) return level;
  }
  return -1;
}

void UIScene::PushStack(const std::string& url, int level, UIPageShowType showType, UIPageBackType backType) {
  if (!LevelInRange(level)) return;
  const std::string prev = GetCurPageUrl(level);
  // Showing the current page again leaves the stack untouched and hides nothing.
  if (prev == url) return;
  if (showType == UIPageShowType::Replace) {
    // From [A, B], showing C with Replace pops B and gives [A, C]; Single and Additive both give
    // [A, B, C], and only Single hides B. On an empty stack prev is empty and HidePage does
    // nothing.
    HidePage(prev, true);
  } else if (showType == UIPageShowType::Single) {
    HidePage(prev, false);
  }
  // Taken after the hide, because listeners run by it may show a unit on a new level, which can
  // reallocate the vector of stacks.
  auto& stack = _uiLevelPageStack[static_cast<size_t>(level)];
  // Keeps a url at most once per stack: showing A additively over [A, B] gives [B, A].
  std::erase_if(stack, [&url](const UIPageStackInfo& info) { return info.pageUrl == url; });
  stack.push_back({url, backType});
  // The cached top url is recomputed after each push and pop; IsTopUrl and the pages' Escape
  // handling read this copy, so new code that edits a stack must refresh it too.
  _topPageUrl = GetTopPageUrl();
  QVDebug::LogFormat("PushStack: {0} ==> {1}, showType = {2} ",
                     {prev.empty() ? std::string("Empty") : prev, url, ShowTypeName(showType)});
}

void UIScene::PopStack(const std::string& url) {
  if (url.empty()) return;
  // Pops from the level last recorded for the url; a url that was never placed has no stack to
  // leave.
  const int level = GetPageRunningLevel(url);
  if (level < 0) return;
  PopStackAt(url, level);
}

void UIScene::PopStackAt(const std::string& url, int level) {
  if (!LevelInRange(level)) return;
  std::erase_if(_uiLevelPageStack[static_cast<size_t>(level)],
                [&url](const UIPageStackInfo& info) { return info.pageUrl == url; });
  _topPageUrl = GetTopPageUrl();
  QVDebug::LogFormat("PopStack: {0} ==> {1}, pageLevel = {2} ", {url, GetCurPageUrl(level), std::to_string(level)});
}

bool UIScene::HidePage(const std::string& url, bool popStack) {
  if (url.empty()) return true;
  // Popped before the page is looked up, so the entry goes even when the page object no longer
  // exists and the result is false. Listeners of the hide also see the stack without this page.
  if (popStack) PopStack(url);
  UIPage* page = GetPage(url);
  if (page == nullptr) return false;
  // Hide may destroy the page, as WhenHide does when the hide ends, so the reference is tested
  // before OnPopup is fired.
  engine::Ref<UIPage> alive(page);
  page->Hide();
  if (popStack && alive) page->FireUIEvent(UIAssembly::UIEventType::OnPopup);
  return true;
}

void UIScene::HidePageAt(const std::string& url, int level) {
  // Pops from the level being walked, whatever level the url was last placed at: an entry left
  // on another level's stack must still leave it, or a walk over that stack would never end.
  PopStackAt(url, level);
  UIPage* page = GetPage(url);
  if (page == nullptr) return;
  engine::Ref<UIPage> alive(page);
  page->Hide();
  if (alive) page->FireUIEvent(UIAssembly::UIEventType::OnPopup);
}

void UIScene::ShowCurrentAfterBack(const std::string& url) {
  // The stack keeps only urls, and a hidden page may have been destroyed since, so LoadPage brings
  // it back when needed. It can throw, and during a scene jump it may give none, leaving nothing
  // shown.
  if (UIPage* page = LoadPage(url)) {
    PushPageLevel(url, page, -1);
    page->Show(0.0f);
  }
}

bool UIScene::BackPage(int level) {
  const std::string cur = GetCurPageUrl(level);
  UIPage* page = GetPage(cur);
  // An empty stack gives an empty url, hence no page and false. Leaving the last page is allowed:
  // the stack is then empty and the result is true.
  if (page == nullptr || page->backType != UIPageBackType::Support) return false;
  HidePageAt(cur, level);
  const std::string next = GetCurPageUrl(level);
  if (next.empty()) return true;
  ShowCurrentAfterBack(next);
  return true;
}

bool UIScene::BackPageUntil(int level, const std::string& name) {
  if (!LevelInRange(level)) return false;
  // Already there, so nothing is hidden or shown. Otherwise, from [A, B, C] back to A, C and B are
  // popped in turn and A is shown once. Unlike BackPage, the walk ignores backType and also leaves
  // pages that block back.
  if (GetCurPageUrl(level) == name) return true;
  // Each round pops one entry of this level's stack, so the walk ends.
  while (!_uiLevelPageStack[static_cast<size_t>(level)].empty() && GetCurPageUrl(level) != name) {
    HidePageAt(GetCurPageUrl(level), level);
    if (!LevelInRange(level)) return false;
    if (GetCurPageUrl(level) == name) {
      ShowCurrentAfterBack(name);
      return true;
    }
  }
  return false;
}

// --- showing pages -------------------------------------------------------------------------

void UIScene::ShowPage(const std::string& url, UIPageShowType showType, bool lastSibling, float delay,
                       Action onShowCancel, int pageLevel, bool noCoroutine) {
  GamePerfScope probe("SP_" + url);
  UIPage* page = nullptr;
  {
    GamePerfScope loadProbe("SP_LOAD_" + url);
    page = LoadPage(url);
  }
  if (page == nullptr) return;
  // Placed before the show, pushed only on its completion: a cancelled show leaves the level
  // recorded but the stack unchanged.
  const int level = PushPageLevel(url, page, pageLevel);
  // The show can finish after a delay, when the scene or the page may be gone, so the callback
  // holds Refs and checks both.
  engine::Ref<UIScene> self(this);
  engine::Ref<UIPage> shown(page);
  page->Show(
      delay, lastSibling,
      [self, shown, url, level, showType] {
        if (self && shown) self->PushStack(url, level, showType, shown->backType);
      },
      [onShowCancel] {
        if (onShowCancel) onShowCancel();
      },
      noCoroutine);
}

UIPage* UIScene::LoadPage(const std::string& url) {
  // Tried before the scene jump check, so pages already present can still be shown while a jump is
  // loading.
  if (UIPage* page = GetPage(url)) return page;
  if (SceneJumpManager::IsSceneLoading()) return nullptr;
  const std::string path = RequireAssetPath(url);
  UIPage* page = nullptr;
  {
    GamePerfScope probe("LP_" + url);
    // A failed load and a unit that is not a page both give null here; neither is attached, and
    // both end in the exception below.
    page = dynamic_cast<UIPage*>(UIAssemblyCache::Load(path));
    if (page != nullptr) EnsureUIAttach(page);
  }
  if (page == nullptr) throw std::runtime_error("Load page failed: " + url);
  return page;
}

std::shared_ptr<AsyncAction> UIScene::LoadPageAsync(const std::string& url) {
  auto request = std::make_shared<AsyncAction>();
  if (UIPage* page = GetPage(url)) {
    request->Complete(static_cast<UIAssembly*>(page));
    return request;
  }
  // Throws straight from this call, not through the request, so the caller has to catch it, as
  // RunShowStep does.
  const std::string path = RequireAssetPath(url);
  engine::Ref<UIScene> self(this);
  UIAssemblyCache::LoadAsync(path, transform())
      ->OnCompleted(Callback<void(AsyncAction&)>([self, url, request](AsyncAction& done) {
        UIAssembly* unit = AssemblyValue(done);
        if (unit == nullptr || !self) {
          // Answered with none so that the scene's later asynchronous shows still run.
          QVDebug::LogError("Load Page failed:" + url);
          request->Complete(static_cast<UIAssembly*>(nullptr));
          return;
        }
        self->EnsureUIAttach(unit);
        request->Complete(unit);
      }));
  return request;
}

std::shared_ptr<AsyncAction> UIScene::ShowPageAsync(const std::string& url, UIPageShowType showType, bool lastSibling,
                                                    float delay, Action onShowCancel, int pageLevel) {
  auto request = std::make_shared<AsyncAction>();
  const std::shared_ptr<AsyncAction> previous = _showPageAsyncTask;
  // The new request becomes the tail at once, before its step runs. If A is still running when B
  // and C are requested, B waits for A and C waits for B.
  _showPageAsyncTask = request;
  engine::Ref<UIScene> self(this);
  const Action step = [self, url, showType, lastSibling, delay, onShowCancel, pageLevel, request] {
    if (request->completed()) return;
    if (!self) {
      // Completed even though the scene is gone, because later requests and outside listeners wait
      // on it.
      request->Complete(static_cast<UIPage*>(nullptr));
      return;
    }
    self->RunShowStep(url, showType, lastSibling, delay, onShowCancel, pageLevel, request);
  };
  if (previous != nullptr && !previous->completed()) {
    previous->OnCompleted(step);
  } else {
    step();
  }
  return request;
}

void UIScene::RunShowStep(const std::string& url, UIPageShowType showType, bool lastSibling, float delay,
                          const Action& onShowCancel, int pageLevel, const std::shared_ptr<AsyncAction>& request) {
  engine::Ref<UIScene> self(this);
  const auto finish = [self, request](UIPage* page) {
    // Cleared only while this request is still the tail; otherwise a newer request would drop out
    // of the chain and the next show could overlap it.
    if (self && self->_showPageAsyncTask == request) self->_showPageAsyncTask = nullptr;
    if (!request->completed()) request->Complete(page);
  };
  std::shared_ptr<AsyncAction> load;
  try {
    GamePerfScope probe("SPA_" + url);
    load = LoadPageAsync(url);
  } catch (const std::exception& e) {
    // A url in no page list: logged, and the chain goes on.
    QVDebug::LogError(e.what());
    finish(nullptr);
    return;
  }
  load->OnCompleted(Callback<void(AsyncAction&)>(
      [self, url, showType, lastSibling, delay, onShowCancel, pageLevel, finish](AsyncAction& done) {
        UIAssembly* unit = AssemblyValue(done);
        auto* page = dynamic_cast<UIPage*>(unit);
        if (page == nullptr || !self) {
          // Logged only for a unit that is not a page; for a missing unit LoadPageAsync has
          // already written the line.
          if (unit != nullptr) QVDebug::LogError("Load Page failed:" + url);
          finish(nullptr);
          return;
        }
        const int level = self->PushPageLevel(url, page, pageLevel);
        engine::Ref<UIPage> shown(page);
        page->ShowTracked(
            delay, lastSibling,
            [self, shown, url, level, showType, finish] {
              // Pushed before finish, so that whoever waits on the request, the next show
              // included, finds the stack up to date.
              if (self && shown) self->PushStack(url, level, showType, shown->backType);
              finish(shown.get());
            },
            [shown, onShowCancel, finish] {
              if (onShowCancel) onShowCancel();
              finish(shown.get());
            },
            [shown, finish] { finish(shown.get()); });
      }));
}

// --- page lists ----------------------------------------------------------------------------

std::string UIScene::FindAssetPath(const std::string& name) const {
  for (const auto& collection : _dynamicLoadPages) {
    if (!collection) {
      QVDebug::LogError("collection is null! Scene = " + engine::Engine::Current().GetActiveScene().name());
      continue;
    }
    // The first collection giving a non-empty path wins; an empty path counts as not found and the
    // search goes on.
    if (auto path = collection->FindAssetPath(name); path && !path->empty()) return *path;
  }
  return {};
}

std::string UIScene::RequireAssetPath(const std::string& url) const {
  std::string path = FindAssetPath(url);
  if (path.empty()) {
    throw std::runtime_error("Can not find dynamic Page named:" + url + ",do you have registered in the scene:" +
                             SceneJumpManager::current().value_or(std::string()) + "?");
  }
  return path;
}

// --- units ---------------------------------------------------------------------------------

void UIScene::EnsureUIAttach(UIAssembly* unit) {
  // Read before the reparenting, while the unit still belongs to its old scene, whose cache entry
  // has to move along with it.
  UIScene* attached = unit->attachedScene();
  const std::string& name = unit->gameObject()->name();
  if (attached != this) {
    unit->transform()->SetParent(transform(), false);
    if (attached != nullptr) attached->uiCache().MoveToAnotherCache(name, uiCache());
  }
  // Covers a unit that came from no scene, or that sits in this one without a cache entry.
  if (!uiCache().ContainsKey(name)) uiCache().Set(name, unit);
}

void UIScene::AddUI(UIAssembly* unit) {
  if (unit == nullptr) return;
  if (unit->attachedScene() != this) unit->transform()->SetParent(transform(), false);
  const std::string& name = unit->gameObject()->name();
  // A name already cached keeps its entry: the new unit has been moved under the scene but is
  // neither stored nor announced.
  if (uiCache().ContainsKey(name)) return;
  uiCache().Set(name, unit);
  NotifyUIAttached(unit);
}

void UIScene::NotifyUIAttached(UIAssembly* unit) {
  const Callback<void(const std::string&, UIAssembly*)> hook = OnUIAttached();
  if (hook) hook(unit->gameObject()->name(), unit);
}

UIAssembly* UIScene::FindUIByName(const std::string& name) {
  if (UIAssembly* unit = uiCache().Get(name)) return unit;
  QVDebug::LogError("Find UI Failed By Name :" + name + ", Current Scene Is " + CurrentSceneName());
  return nullptr;
}

void UIScene::ShowUIAssembly(const std::string& url, int pageLevel) {
  if (!uiCache().ContainsKey(url)) {
    if (SceneJumpManager::IsSceneLoading()) return;
    // FindAssetPath gives an empty path for an unlisted url where RequireAssetPath would throw.
    // The cache is keyed by object name, so the lookup below succeeds only if the loaded object is
    // named like the url.
    if (UIAssembly* loaded = UIAssemblyCache::Load(FindAssetPath(url))) EnsureUIAttach(loaded);
  }
  UIAssembly* unit = FindUIByName(url);
  if (unit == nullptr) {
    QVDebug::LogError("can not find ui assembly :" + url + ",current scene is " + CurrentSceneName());
    return;
  }
  PushPageLevel(url, unit, pageLevel);
  unit->Show(0.0f);
}

bool UIScene::HideUIAssembly(const std::string& url) {
  UIAssembly* unit = FindUIByName(url);
  if (unit == nullptr) return false;
  unit->Hide();
  return true;
}

void UIScene::HideAllUIAssembly() {
  for (const std::string& name : uiCache().KeySet()) {
    // Looked up again by name, so a unit dropped from the cache by an earlier Hide is passed over.
    if (UIAssembly* unit = uiCache().Get(name)) unit->Hide();
  }
}

void UIScene::RefreshUICache(UIAssembly* unit) {
  if (unit == nullptr) return;
  const std::string& name = unit->gameObject()->name();
  // Setting the same name again renews its place in the cache; the check keeps this call from
  // adding units the cache does not hold.
  if (uiCache().ContainsKey(name)) uiCache().Set(name, unit);
}

}  // namespace qv
