/*
 * Keeps two containers in step under the same names: the map holds the units, and the LRU list
 * repeats those that are pages with unload type Auto. The list reports a page it drops through
 * onElementRemove to OnEvicted, which destroys a hidden page or lists a shown one again. Eviction
 * finds the map entry by the game object's name, so an automatic page must be stored under that
 * name.
 */
#include "ui/framework/ui_cache.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_page.h"

namespace qv {

namespace {
// A null unit gives null, since dynamic_cast passes null through.
UIPage* AutoPage(UIAssembly* unit) {
  auto* page = dynamic_cast<UIPage*>(unit);
  return page != nullptr && page->unloadType() == UIPageUnLoadType::Auto ? page : nullptr;
}
}  // namespace

UICache::UICache(int capacity)
    : _lruCache(std::make_unique<LRUCache<std::string, engine::Ref<UIPage>>>(capacity < 2 ? 1 : capacity)),
      _capacity(capacity < 2 ? 1 : capacity) {
  // The listener captures `this`, so the cache must stay at one address while the list lives.
  _lruCache->onElementRemove.Add(
      [this](const engine::Ref<UIPage>& page, int32_t retryCount) { OnEvicted(page, retryCount); });
}

void UICache::set_capacity(int capacity) {
  _capacity = capacity < 2 ? 1 : capacity;
  _lruCache->set_capacity(_capacity);
}

bool UICache::ContainsKey(const std::string& key) {
  auto it = _normalCache.find(key);
  if (it == _normalCache.end()) return false;
  if (it->second) return true;
  _normalCache.erase(it);
  _lruCache->Remove(key);  // the notice ignores destroyed pages
  return false;
}

// ContainsKey runs first, so operator[] finds an existing entry and never inserts an empty one.
UIAssembly* UICache::Get(const std::string& key) { return ContainsKey(key) ? _normalCache[key].get() : nullptr; }

std::set<std::string> UICache::KeySet() const {
  std::set<std::string> keys;
  for (const auto& [key, unit] : _normalCache) keys.insert(key);
  return keys;
}

void UICache::Set(const std::string& key, UIAssembly* unit) {
  _normalCache[key] = unit;
  if (UIPage* page = AutoPage(unit)) _lruCache->Set(key, engine::Ref<UIPage>(page), 0);
}

void UICache::MoveToAnotherCache(const std::string& key, UICache& other) {
  UIAssembly* unit = nullptr;
  if (auto it = _normalCache.find(key); it != _normalCache.end()) {
    unit = it->second.get();
    _normalCache.erase(it);
  }
  // A notice would reach OnEvicted, which destroys a hidden page, while this one must live on in
  // `other`.
  _lruCache->RemoveWithoutNotify(key);
  other.Set(key, unit);
}

void UICache::Remove(const std::string& key, bool needNotify) {
  if (!ContainsKey(key)) return;
  // The map entry goes first: when the notice leads OnEvicted to call Remove for the same name,
  // that nested call finds nothing and returns.
  _normalCache.erase(key);
  if (needNotify) {
    _lruCache->Remove(key);
  } else {
    _lruCache->RemoveWithoutNotify(key);
  }
}

void UICache::Clear() {
  _clearing = true;
  _lruCache->Clear();
  _clearing = false;
  _normalCache.clear();
}

void UICache::OnEvicted(const engine::Ref<UIPage>& page, int retryCount) {
  UIPage* evicted = page.get();
  // The unload type is tested again because it may have changed since the page was listed.
  if (evicted == nullptr || evicted->unloadType() != UIPageUnLoadType::Auto) return;
  if (!evicted->gameObject()->activeInHierarchy()) {
    Remove(evicted->gameObject()->name(), false);
    engine::Engine::Current().DestroyImmediate(evicted->gameObject());
    return;
  }
  if (_clearing) return;
  // Set lists a page with count 0, so its first refusal relists it with 1 and the next with 2.
  _lruCache->Set(evicted->gameObject()->name(), page, retryCount + 1);
}

}  // namespace qv
