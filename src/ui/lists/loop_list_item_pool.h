// The items of one loop-list template: made from the template under the list's content, handed
// out, and taken back first onto a list of this frame's recycled items (still active, so an item
// that leaves one end and is needed at the other in the same frame is reused as it is) and at the
// end of the frame onto the pooled list (inactive). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/ui/rect/rect_transform.h"
#include "ui/lists/ui_loop_list_view_item.h"

namespace qv {

// One template entry of a list's settings.
struct LoopListItemConfig {
  engine::Ref<engine::Template> mItemPrefab;
  // Gap after each item along the list's axis.
  float mPadding = 0;
  // Items made when the pool starts.
  int mInitCreateCount = 0;
  // Position of the items across the list's axis.
  float mStartPosOffset = 0;
};

class LoopListItemPool {
 public:
  // Called on every new copy before it is first used (the list forces its pivot and anchors).
  using PrepareCopy = std::function<void(engine::RectTransform*)>;

  // Takes the template and makes createCount items onto the pooled list.
  void Init(engine::Template* prefabObj, float padding, float startPosOffset, int createCount,
            engine::RectTransform* parent, PrepareCopy prepare = nullptr);
  // A new inactive copy of the template under the parent.
  UILoopListViewItem* CreateItem();
  // This frame's recycled items first, then the pooled ones, else a new copy.
  UILoopListViewItem* GetItem();
  // Parks an item on this frame's list (it stays active).
  void RecycleItem(UILoopListViewItem* item);
  // Deactivates an item onto the pooled list.
  void RecycleItemReal(UILoopListViewItem* item);
  // Moves this frame's recycled items onto the pooled list.
  void ClearTmpRecycledItem();
  // Destroys every pooled item at once.
  void DestroyAllItem();

  const std::string& prefabName() const { return mPrefabName; }
  const PrepareCopy& prepare() const { return mPrepare; }
  size_t pooledCount() const { return mPooledItemList.size(); }
  size_t tmpPooledCount() const { return mTmpPooledItemList.size(); }

 private:
  engine::Ref<engine::Template> mPrefabObj;
  std::string mPrefabName;
  int mInitCreateCount = 1;
  float mPadding = 0;
  float mStartPosOffset = 0;
  std::vector<UILoopListViewItem*> mTmpPooledItemList;
  std::vector<UILoopListViewItem*> mPooledItemList;
  engine::Ref<engine::RectTransform> mItemParent;
  PrepareCopy mPrepare;
};

}  // namespace qv
