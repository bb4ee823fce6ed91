// A generic pool of engine items: a stack of free items, a map of busy ones kept in the order
// they were handed out, and listeners for creation, free, busy and destruction. Items are
// engine objects owned by the engine; the pool holds weak references, so an item destroyed
// behind its back is simply skipped. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "resources/pools/qv_pool_item.h"

namespace qv {

template <class T>
class QVPool {
  static_assert(std::is_base_of_v<QVPoolItem, T>, "pooled items carry QVPoolItem");

 public:
  using NewItemListener = std::function<T*()>;
  using ItemListener = std::function<void(T*)>;

  // Each setter replaces one listener and returns the pool so that calls chain.
  QVPool& SetNewItemListener(NewItemListener f) { return Set(_onNewItemListener, std::move(f)); }
  QVPool& SetFreeItemListener(ItemListener f) { return Set(_onFreeItemListener, std::move(f)); }
  QVPool& SetBusyItemListener(ItemListener f) { return Set(_onBusyItemListener, std::move(f)); }
  QVPool& SetDestroyItemListener(ItemListener f) { return Set(_onDestroyItemListener, std::move(f)); }

  // A new item from the new-item listener, with the next id; null when there is no listener or it
  // made nothing (the id is then not used up).
  T* CreateNewItem() {
    T* item = _onNewItemListener ? _onNewItemListener() : nullptr;
    if (item != nullptr) item->poolItemId = _poolItemIdGenerator++;
    return item;
  }

  // Creates `addCount` items and puts them on the free stack, announcing each as free.
  void AddFreeItem(int addCount) {
    for (int i = 0; i < addCount; ++i) {
      T* item = CreateNewItem();
      if (item == nullptr) return;
      _freeList.emplace_back(item);
      Notify(_onFreeItemListener, item);
    }
  }

  // The top free item, else a new one; filed as busy and announced. Null only when no item can
  // be made. Destroyed items on the free stack are dropped on the way.
  T* Request() {
    T* item = PopLiveFree();
    if (item == nullptr) item = CreateNewItem();
    if (item == nullptr) return nullptr;
    _busyOrder.emplace_back(item);
    _busyList[item->poolItemId] = std::prev(_busyOrder.end());
    ++_busyCount;
    Notify(_onBusyItemListener, item);
    return item;
  }
  T* GetFreeItem() { return Request(); }

  // Returns a busy item to the free stack and announces it; nothing for null, destroyed, or items
  // that are not busy in this pool.
  void Release(T* item) {
    if (item == nullptr || item->destroyed()) return;
    auto it = _busyList.find(item->poolItemId);
    if (it == _busyList.end() || it->second->get() != item) return;
    _busyOrder.erase(it->second);
    _busyList.erase(it);
    --_busyCount;
    _freeList.emplace_back(item);
    Notify(_onFreeItemListener, item);
  }
  void FreeItem(T* item) { Release(item); }

  // Releases every live busy item, the last handed out first, so that the next requests get them
  // back in their original order. Destroyed items stay filed as busy.
  void ReleaseAll() {
    for (auto it = _busyOrder.end(); it != _busyOrder.begin();) {
      const auto current = std::prev(it);
      // Release erases `current` only; `it` stays valid and its predecessor is next.
      if (T* item = current->get())
        Release(item);
      else
        it = current;
    }
  }
  void FreeAllItems() { ReleaseAll(); }

  // Hands every live item (free from the top down, then busy in request order) to the destroy
  // listener, then forgets all items and listeners. Ids keep counting.
  void Destroy() {
    if (_onDestroyItemListener) {
      for (auto it = _freeList.rbegin(); it != _freeList.rend(); ++it)
        if (T* item = it->get()) _onDestroyItemListener(item);
      for (const engine::Ref<T>& ref : _busyOrder)
        if (T* item = ref.get()) _onDestroyItemListener(item);
    }
    _freeList.clear();
    _busyOrder.clear();
    _busyList.clear();
    _busyCount = 0;
    _onNewItemListener = nullptr;
    _onFreeItemListener = nullptr;
    _onBusyItemListener = nullptr;
    _onDestroyItemListener = nullptr;
  }

  int32_t busyCount() const { return _busyCount; }
  int32_t freeCount() const { return static_cast<int32_t>(_freeList.size()); }
  // Busy items in the order they were handed out (destroyed ones read as null).
  const std::list<engine::Ref<T>>& busyItems() const { return _busyOrder; }

 private:
  template <class F>
  QVPool& Set(F& slot, F f) {
    slot = std::move(f);
    return *this;
  }
  static void Notify(const ItemListener& listener, T* item) {
    if (listener) listener(item);
  }
  T* PopLiveFree() {
    while (!_freeList.empty()) {
      T* item = _freeList.back().get();
      _freeList.pop_back();
      if (item != nullptr) return item;
    }
    return nullptr;
  }

  std::vector<engine::Ref<T>> _freeList;
  // The busy map: ids index nodes of a list that keeps the request order.
  std::list<engine::Ref<T>> _busyOrder;
  std::unordered_map<int32_t, typename std::list<engine::Ref<T>>::iterator> _busyList;
  int32_t _busyCount = 0;
  NewItemListener _onNewItemListener;
  ItemListener _onFreeItemListener;
  ItemListener _onBusyItemListener;
  ItemListener _onDestroyItemListener;
  int32_t _poolItemIdGenerator = 0;
};

}  // namespace qv
