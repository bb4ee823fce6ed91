// The dynamic list: a virtualised list over an ordered list of script values, for items of
// different sizes. Only the items whose extent meets the viewport exist: the scripts make an
// item for a value when the list asks (onRequestItem) and take it back when the list lets it go
// (onReleaseItem). The list measures each shown item's preferred size along its axis and keeps
// it by a string key: the value's "Key" field in key mode (the first value a table with "Key"),
// else the key prefix followed by the index. Two spacers, "PreFlexRect" before and
// "NextFlexRect" after the item container "ItemContainer", give the scroll view's content the
// length of the whole list. The list can walk its position to the end one item a frame to
// measure the sizes not yet known there, re-applies a requested position until the scroll view
// holds it, and plays a random scroll sound while scrolled.
//
// Shown items: entry k of the shown list stands for data index renderDataStartIndex + k; a
// position whose request gave no item keeps an empty entry, so the range and the entries always
// match. A refresh pass costs O(shown items + log n): the running sums of the sizes are kept
// incrementally (DynamicListExtents); a data change costs O(n) once, at the next pass.
//
// The component sits on a scroll view's object (one is added when missing); the axis classes
// (ui_dynamic_list_views.h) fix the axis. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/luart/lua_ref.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/text_anchor.h"
#include "engine/ui/rect/rect_transform.h"
#include "services/queue/callback.h"
#include "ui/lists/dynamic_list_extents.h"

namespace qv {

class UIHorizontalOrVerticalDynamicList : public engine::Behaviour {
 public:
  using DataList = std::vector<engine::LuaRef>;
  // Whether an old and a new value at one index show the same thing.
  using Comparison = Callback<bool(engine::LuaRef, engine::LuaRef)>;
  // Makes or fetches the item of a value (value, data index); none leaves the position empty.
  using RequestItem = Callback<engine::RectTransform*(engine::LuaRef, int)>;
  using ReleaseItem = Callback<void(engine::RectTransform*)>;
  using ItemSizeModify = Callback<void(const std::string&, float)>;

  // --- editor settings, kept for the scripts (the list reads only NeedScroll) -----------------
  float GridItemSize = 0;
  float GridItemSize_1 = 0;
  float GridLineSize = 0;
  int LineItemNum = 0;
  engine::TextAnchor LineChildAlignment = engine::TextAnchor::UpperLeft;
  float ItemScale = 1;
  // The list always counts as scrollable.
  bool NeedScroll = false;

  // --- scripts' interface ---------------------------------------------------------------------
  // Starts over with `datas`: builds what is missing, releases every shown item, forgets the
  // known sizes and writes progress 0. Key mode, key prefix and the end walk stay.
  virtual void Setup(DataList datas, float minItemSize, Comparison comparsion);
  // Setup with no data, the current minimum size and comparison.
  void Clear();
  // New data (the old kept for the comparison); runs the key analysis.
  void UpdateDatas(DataList datas, bool canRefreshSize, const std::string& sizeKeyExt);
  void AppendData(const DataList& appendDatas, bool canRefreshSize);
  void InsertDataFront(const DataList& insertDatas);
  // Inserts at `index` (clamped into 0 .. count).
  void InsertData(int index, const DataList& insertDatas);
  // Replaces one value; nothing for an index outside the data.
  void UpdateData(int index, engine::LuaRef data);
  // The items of these indices are rebuilt at the next pass that shows them.
  void MarkItemDirty(int index);
  void MarkItemsDirty(const std::vector<int>& indices);
  void MarkAllDirty();
  // Remembers the size of index's key (telling onItemSizeModify of a new or changed one).
  void OverrideItemSize(int index, float size);
  // The value at `index`; outside the data logged and nil.
  engine::LuaRef GetData(int index) const;
  // The shown item of a data index, or null (not shown, or shown without an item).
  engine::RectTransform* IndexOfRenderer(int dataIndex) const;
  // The same for the first index holding this very value (raw equality), or null.
  engine::RectTransform* IndexOfRendererByData(const engine::LuaRef& data) const;
  // The layout system's preferred size of an item along the axis.
  virtual float GetPreferSize(engine::RectTransform* item) const = 0;
  // Sum of (size + spacing) over all data.
  float contentSize();
  // Brings the shown items up to date now (the per-frame step).
  void UpdateIfDirty();

  virtual bool isNeedScroll() = 0;
  virtual float spacing() const = 0;
  // The scroll position along the list, 0 (start) to 1 (end).
  virtual float progress() = 0;
  // Requests a position: clamped, written to the scroll view and re-applied until it holds.
  virtual void set_progress(float value) = 0;
  virtual void set_preFlexPreferSize(float size) = 0;
  virtual void set_nextFlexPreferSize(float size) = 0;
  virtual float viewSize() = 0;

  // The sound names played while scrolling; the live list, so scripts add names to it.
  const std::shared_ptr<std::vector<std::string>>& scrollSoundList() const { return _scrollSoundList; }
  float minItemSize() const { return _minItemSize; }
  int renderDataStartIndex() const { return _renderDataStartIndex; }
  int renderDataEndIndex() const { return _renderDataEndIndex; }
  void set_onRequestItem(RequestItem callback) { _onRequestItem = std::move(callback); }
  void set_onReleaseItem(ReleaseItem callback) { _onReleaseItem = std::move(callback); }
  void set_onItemSizeModify(ItemSizeModify callback) { _onItemSizeModify = std::move(callback); }
  RequestItem& onRequestItem() { return _onRequestItem; }
  ReleaseItem& onReleaseItem() { return _onReleaseItem; }
  ItemSizeModify& onItemSizeModify() { return _onItemSizeModify; }

  // For tests and tools: the data, the shown entries and the end walk's state.
  int dataCount() const { return static_cast<int>(_datas->size()); }
  const std::vector<engine::Ref<engine::RectTransform>>& renderTransforms() const { return _renderTransforms; }
  int refreshSizeTimes() const { return _refreshSizeTimes; }
  bool isKeySize() const { return _isKeySize; }
  engine::LayoutElement* preFlexRect() const { return _preFlexRect.get(); }
  engine::LayoutElement* nextFlexRect() const { return _nextFlexRect.get(); }
  engine::RectTransform* itemContainer() const { return _itemContainer.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override { UpdateIfDirty(); }

 protected:
  // The scroll view of the object, read afresh (none is kept).
  engine::ScrollRect* scrollRect() const;
  engine::RectTransform* content() const;
  // Finds or builds the spacers, the container and the content settings.
  void Build();
  virtual void BuildItemContainer() = 0;
  virtual void BuildContentConfig() = 0;
  virtual void SetLayoutMinSize(engine::LayoutElement* element, float size) = 0;

  engine::Ref<engine::LayoutElement> _preFlexRect;
  engine::Ref<engine::LayoutElement> _nextFlexRect;
  engine::Ref<engine::RectTransform> _itemContainer;
  std::shared_ptr<std::vector<std::string>> _scrollSoundList = std::make_shared<std::vector<std::string>>();
  float _scrollInterval = 0.04f;
  float _lastProgress = 0;
  double _lastUpdateDataTime = 0;
  float _progress = 0;
  bool _progressDirty = false;
  double _checkProgress = 0;
  engine::Vector3 _lossyScale{0, 0, 0};

 private:
  using SharedData = std::shared_ptr<const DataList>;

  void BuildFlexRect(engine::Ref<engine::LayoutElement>& slot, const char* name, bool first);
  // New data, the current kept for the comparison; the per-index sizes are rebuilt lazily.
  void ReplaceData(SharedData datas);
  void KeyAnalysis(bool canRefreshSize);
  void MakeUpdate(float targetProgress);
  void RefreshChangedItems(int from, int to);
  bool SameItem(int index);
  void RequestItemAt(int dataIndex, int position, int sibling);
  // Removes the entry at `position` and lets its item go; the sibling index it had.
  int ReleaseItemAt(int position);
  // The sibling index entry `position` has (or would have) among the container's items.
  int SiblingOf(int position) const;
  // The key of a data index; false when it has none (key mode, and no table with a "Key").
  bool KeyOf(int index, std::string& key) const;
  float SizeOfKey(const std::string& key) const;
  // Rebuilds the keys and sizes of every index after a data or key change.
  void EnsureExtents();
  void OnScrollValueChanged();

  RequestItem _onRequestItem;
  ReleaseItem _onReleaseItem;
  ItemSizeModify _onItemSizeModify;
  std::unordered_map<std::string, float> _overrideItemSize;
  bool _isKeySize = false;
  int _refreshSizeTimes = -1;
  float _refreshPerProgress = 0;
  std::string _sizeKeyExt;
  SharedData _datas = std::make_shared<const DataList>();
  bool _dirty = false;
  float _minItemSize = 10;
  Comparison _comparsion;
  SharedData _oldDatas;
  std::unordered_set<int> _forceDirtyMap;
  bool _itemSizeDirty = false;
  int _renderDataStartIndex = 0;
  int _renderDataEndIndex = -1;
  std::vector<engine::Ref<engine::RectTransform>> _renderTransforms;

  // Per data index: its key (empty when it has none) and its size; indices sharing a key are
  // chained so that a size learned for a key reaches all of them.
  std::vector<std::string> _indexKeys;
  std::vector<bool> _indexHasKey;
  std::unordered_map<std::string, int> _firstIndexOfKey;
  std::vector<int> _nextIndexOfKey;
  DynamicListExtents _extents;
  bool _extentsStale = true;
};

}  // namespace qv
