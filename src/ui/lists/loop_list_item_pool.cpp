/*
 * Creates copies of one template and moves them between two lists and the caller. Init must run
 * first, since CreateItem needs the template and the parent. GetItem hands an item out,
 * RecycleItem parks it, and ClearTmpRecycledItem has to follow so that parked items become
 * inactive.
 */
#include "ui/lists/loop_list_item_pool.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"

namespace qv {

void LoopListItemPool::Init(engine::Template* prefabObj, float padding, float startPosOffset, int createCount,
                            engine::RectTransform* parent, PrepareCopy prepare) {
  mPrefabObj = prefabObj;
  mPrefabName = prefabObj != nullptr ? prefabObj->name() : std::string();
  mInitCreateCount = createCount;
  mPadding = padding;
  mStartPosOffset = startPosOffset;
  mItemParent = parent;
  mPrepare = std::move(prepare);
  for (int i = 0; i < createCount; ++i) {
    // Without a template or a parent CreateItem gives null, and the pool starts empty.
    if (UILoopListViewItem* item = CreateItem()) RecycleItemReal(item);
  }
}

UILoopListViewItem* LoopListItemPool::CreateItem() {
  if (!mPrefabObj || !mItemParent) return nullptr;
  engine::GameObject* copy = engine::Engine::Current().Instantiate(*mPrefabObj, mItemParent.get());
  // Copies wait inactive until the list fills them.
  copy->SetActive(false);
  copy->transform()->localPosition = {};
  copy->transform()->set_localEulerAngles({});
  auto* item = copy->GetOrAddComponent<UILoopListViewItem>();
  item->_itemPrefabName = mPrefabName;
  item->_startPosOffset = mStartPosOffset;
  if (mPrepare) mPrepare(item->cachedRectTransform());
  return item;
}

UILoopListViewItem* LoopListItemPool::GetItem() {
  UILoopListViewItem* item = nullptr;
  // Parked items are still active while pooled and new ones are not, so the caller cannot assume
  // either state. Items are taken from the back, the most recently returned first.
  if (!mTmpPooledItemList.empty()) {
    item = mTmpPooledItemList.back();
    mTmpPooledItemList.pop_back();
  } else if (!mPooledItemList.empty()) {
    item = mPooledItemList.back();
    mPooledItemList.pop_back();
  } else {
    item = CreateItem();
  }
  if (item == nullptr) return nullptr;
  // CreateItem leaves the padding unset; it is written at each hand-out.
  item->_padding = mPadding;
  item->isRecycled = false;
  return item;
}

void LoopListItemPool::RecycleItem(UILoopListViewItem* item) {
  item->gameObject()->set_name("pool_item");
  item->isRecycled = true;
  mTmpPooledItemList.push_back(item);
}

void LoopListItemPool::RecycleItemReal(UILoopListViewItem* item) {
  item->gameObject()->SetActive(false);
  item->isRecycled = true;
  mPooledItemList.push_back(item);
}

void LoopListItemPool::ClearTmpRecycledItem() {
  for (UILoopListViewItem* item : mTmpPooledItemList) RecycleItemReal(item);
  mTmpPooledItemList.clear();
}

void LoopListItemPool::DestroyAllItem() {
  // Parked items join the pooled list first, so one loop destroys both kinds. Items still handed
  // out are in neither list and survive.
  ClearTmpRecycledItem();
  for (UILoopListViewItem* item : mPooledItemList) engine::DestroyImmediate(item->gameObject());
  mPooledItemList.clear();
}

}  // namespace qv
