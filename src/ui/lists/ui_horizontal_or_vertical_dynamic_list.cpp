// Set-up, building, the data operations, keys and sizes of the dynamic list (the refresh pass
// and the per-frame step are in ui_dynamic_list_update.cpp).
#include "ui/lists/ui_horizontal_or_vertical_dynamic_list.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

constexpr const char* kTag = "UIHorizontalOrVerticalDynamicList";

// A value's "Key" (a string field) and its "Size" (a number field) when it is a table.
struct KeyFields {
  bool isTable = false;
  bool hasKeyField = false;  // any non-nil "Key"
  std::optional<std::string> key;
  std::optional<double> size;
};

// A value that is no table gives the defaults. hasKeyField can be true while key is empty, when
// "Key" is there but cannot be read as a string; KeyAnalysis looks at the first, KeyOf at the
// second.
KeyFields ReadKeyFields(const engine::LuaRef& value, bool withSize) {
  KeyFields out;
  const engine::LuaTable table = value.AsTable();
  if (!table) return out;
  out.isTable = true;
  const std::optional<engine::LuaRef> keyField = table.Get<engine::LuaRef>("Key");
  out.hasKeyField = keyField && keyField->valid();
  if (out.hasKeyField) out.key = table.Get<std::string>("Key");
  if (withSize) out.size = table.Get<double>("Size");
  return out;
}

}  // namespace

// --- lifecycle ---------------------------------------------------------------------------------

void UIHorizontalOrVerticalDynamicList::Awake() {
  // Comes before Build, which finds the content through this component.
  gameObject()->GetOrAddComponent<engine::ScrollRect>();
  Build();
}

void UIHorizontalOrVerticalDynamicList::OnEnable() {
  if (_preFlexRect) _preFlexRect->gameObject()->SetActive(true);
  if (_nextFlexRect) _nextFlexRect->gameObject()->SetActive(true);
  // `this` is also the handle by which OnDisable removes the listener, so switching the list off
  // and on does not add it twice.
  if (engine::ScrollRect* scroll = scrollRect())
    scroll->onValueChanged().AddListener([this](engine::Vector2) { OnScrollValueChanged(); }, this);
}

void UIHorizontalOrVerticalDynamicList::OnDisable() {
  if (engine::ScrollRect* scroll = scrollRect()) scroll->onValueChanged().RemoveListener(this);
}

// Without the callbacks a late request leaves an empty entry and a late release destroys the item,
// and neither calls into the scripts.
void UIHorizontalOrVerticalDynamicList::OnDestroy() {
  _onRequestItem = nullptr;
  _onReleaseItem = nullptr;
  _onItemSizeModify = nullptr;
  _comparsion = nullptr;
}

engine::ScrollRect* UIHorizontalOrVerticalDynamicList::scrollRect() const {
  return gameObject()->GetComponent<engine::ScrollRect>();
}

engine::RectTransform* UIHorizontalOrVerticalDynamicList::content() const {
  engine::ScrollRect* scroll = scrollRect();
  return scroll != nullptr ? scroll->content() : nullptr;
}

// --- building ----------------------------------------------------------------------------------

void UIHorizontalOrVerticalDynamicList::Build() {
  // Awake and each Setup come through here. Parts already held are kept, so building again adds no
  // second set.
  if (content() == nullptr) {
    QVDebug::LogError(std::string(kTag) + ": the scroll view of " + gameObject()->name() + " has no content");
    return;
  }
  // The spacers come before the container, which is then put at sibling index 1, between them.
  BuildFlexRect(_preFlexRect, "PreFlexRect", true);
  BuildFlexRect(_nextFlexRect, "NextFlexRect", false);
  BuildItemContainer();
  BuildContentConfig();
}

// Fills the slot from a content child of that name, or makes the child at the front or the back. A
// child that is found keeps its sibling place.
void UIHorizontalOrVerticalDynamicList::BuildFlexRect(engine::Ref<engine::LayoutElement>& slot, const char* name,
                                                      bool first) {
  if (slot) return;
  engine::RectTransform* parent = content();
  engine::Transform* found = parent->Find(name);
  engine::GameObject* go = found != nullptr ? found->gameObject() : nullptr;
  if (go == nullptr) {
    go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->localPosition = {0, 0, 0};
    rect->localScale = {1, 1, 1};
    if (first) {
      rect->SetAsFirstSibling();
    } else {
      rect->SetAsLastSibling();
    }
  }
  slot = go->GetOrAddComponent<engine::LayoutElement>();
}

// --- data --------------------------------------------------------------------------------------

void UIHorizontalOrVerticalDynamicList::Setup(DataList datas, float minItemSize, Comparison comparsion) {
  // Starts over with new data: shown items are released, recorded sizes forgotten and the view
  // sent to the start. Items are requested later, by the refresh pass that _dirty calls for.
  Build();
  // No comparison with the earlier data: every item is requested afresh.
  _oldDatas = nullptr;
  _minItemSize = minItemSize;
  // The data is a shared constant list that changes only by being replaced, so RequestItemAt can
  // hold on to it while a callback sets new data.
  _datas = std::make_shared<const DataList>(std::move(datas));
  set_preFlexPreferSize(0);
  set_nextFlexPreferSize(0);
  _dirty = true;
  _renderDataStartIndex = 0;
  // 0..-1 is the empty range; if the next pass finds last = 4, it requests 0 to 4.
  _renderDataEndIndex = -1;
  _comparsion = std::move(comparsion);
  while (!_renderTransforms.empty()) ReleaseItemAt(static_cast<int>(_renderTransforms.size()) - 1);
  _overrideItemSize.clear();
  _extentsStale = true;
  set_progress(0);
}

// The minimum size and the comparison stay in force for data that arrives later.
void UIHorizontalOrVerticalDynamicList::Clear() { Setup({}, _minItemSize, _comparsion); }

// Keeps the outgoing list so that the next refresh pass can compare it with the new one and
// rebuild just the shown items that differ. Keys and extents belong to the old list, hence the
// stale mark.
void UIHorizontalOrVerticalDynamicList::ReplaceData(SharedData datas) {
  _oldDatas = std::move(_datas);
  _datas = std::move(datas);
  _dirty = true;
  _extentsStale = true;
}

void UIHorizontalOrVerticalDynamicList::UpdateDatas(DataList datas, bool canRefreshSize,
                                                    const std::string& sizeKeyExt) {
  ReplaceData(std::make_shared<const DataList>(std::move(datas)));
  _lastUpdateDataTime = engine::Time::realtimeSinceStartup();
  // Becomes part of the size key when the values have no "Key": with "a", index 3 is kept as "a3".
  // A different text therefore starts with unmeasured sizes.
  _sizeKeyExt = sizeKeyExt;
  KeyAnalysis(canRefreshSize);
}

// Copies the list, as the current one may be held elsewhere. It does not touch
// _lastUpdateDataTime, so the quiet time for scroll sounds does not restart.
void UIHorizontalOrVerticalDynamicList::AppendData(const DataList& appendDatas, bool canRefreshSize) {
  auto next = std::make_shared<DataList>(*_datas);
  next->insert(next->end(), appendDatas.begin(), appendDatas.end());
  ReplaceData(std::move(next));
  KeyAnalysis(canRefreshSize);
}

void UIHorizontalOrVerticalDynamicList::InsertDataFront(const DataList& insertDatas) { InsertData(0, insertDatas); }

void UIHorizontalOrVerticalDynamicList::InsertData(int index, const DataList& insertDatas) {
  // An index equal to the count is accepted and appends.
  if (index < 0 || index > dataCount()) {
    QVDebug::LogError(std::string(kTag) + ".InsertData: index = " + std::to_string(index) + " is outside 0.." +
                      std::to_string(dataCount()));
    return;
  }
  auto next = std::make_shared<DataList>(*_datas);
  next->insert(next->begin() + index, insertDatas.begin(), insertDatas.end());
  ReplaceData(std::move(next));
}

// An index outside the data is ignored without a log. The other values are carried over, so a
// comparison by value finds a difference at this index alone.
void UIHorizontalOrVerticalDynamicList::UpdateData(int index, engine::LuaRef data) {
  if (index < 0 || index >= dataCount()) return;
  auto next = std::make_shared<DataList>(*_datas);
  (*next)[static_cast<size_t>(index)] = std::move(data);
  ReplaceData(std::move(next));
}

void UIHorizontalOrVerticalDynamicList::MarkItemDirty(int index) { MarkItemsDirty({index}); }

void UIHorizontalOrVerticalDynamicList::MarkItemsDirty(const std::vector<int>& indices) {
  _forceDirtyMap.insert(indices.begin(), indices.end());
  // RefreshChangedItems needs old data to run at all. With both lists the same, the comparison
  // sees equal pairs and the mark is what forces the rebuild.
  _oldDatas = _datas;
  _dirty = true;
}

void UIHorizontalOrVerticalDynamicList::MarkAllDirty() {
  for (int i = 0; i < dataCount(); ++i) _forceDirtyMap.insert(i);
  _oldDatas = _datas;
  _dirty = true;
}

engine::LuaRef UIHorizontalOrVerticalDynamicList::GetData(int index) const {
  if (index < 0 || index >= dataCount()) {
    QVDebug::LogError(std::string(kTag) + ".GetData: index = " + std::to_string(index) + " is outside the " +
                      std::to_string(dataCount()) + " data values");
    return {};
  }
  return (*_datas)[static_cast<size_t>(index)];
}

// With the shown range starting at 5, data index 7 is entry 2. Null for an index that is not shown
// and for an empty entry.
engine::RectTransform* UIHorizontalOrVerticalDynamicList::IndexOfRenderer(int dataIndex) const {
  const int position = dataIndex - _renderDataStartIndex;
  if (position < 0 || position >= static_cast<int>(_renderTransforms.size())) return nullptr;
  return _renderTransforms[static_cast<size_t>(position)].get();
}

// Raw equality matches a table by identity, not by its fields. The first match decides: if it is
// not shown the result is null, even when an equal value further on is shown.
engine::RectTransform* UIHorizontalOrVerticalDynamicList::IndexOfRendererByData(const engine::LuaRef& data) const {
  const DataList& datas = *_datas;
  for (size_t i = 0; i < datas.size(); ++i)
    if (datas[i].RawEquals(data)) return IndexOfRenderer(static_cast<int>(i));
  return nullptr;
}

// --- keys and sizes ----------------------------------------------------------------------------

void UIHorizontalOrVerticalDynamicList::KeyAnalysis(bool canRefreshSize) {
  // Decides from the first value alone whether sizes are kept by "Key" or by index, and ends any
  // size run in progress. Call it after ReplaceData, whose stale mark makes the sizes recorded
  // here count.
  _isKeySize = false;
  _refreshSizeTimes = -1;
  const DataList& datas = *_datas;
  if (datas.empty()) return;
  const KeyFields head = ReadKeyFields(datas.front(), true);
  if (!head.isTable || !head.hasKeyField) return;
  _isKeySize = true;
  // When the first value gives no "Size", those of the others are not read. A size of zero or less
  // is skipped, which leaves that key measured or at the minimum.
  if (head.size) {
    for (const engine::LuaRef& value : datas) {
      const KeyFields fields = ReadKeyFields(value, true);
      if (fields.key && fields.size && *fields.size > 0)
        _overrideItemSize[*fields.key] = static_cast<float>(*fields.size);
    }
  }
  const int count = static_cast<int>(datas.size());
  _refreshPerProgress = 1.0f / static_cast<float>(count);
  if (!canRefreshSize) return;
  // Looks from the back for the last value whose size is known. With 5 values known up to index 2,
  // 2 steps are left and the run applies 0.6, 0.8 and 1; with none known it starts at 5, from 0.
  int lastKnown = -1;
  for (int i = count - 1; i >= 0 && lastKnown < 0; --i) {
    const KeyFields fields = ReadKeyFields(datas[static_cast<size_t>(i)], false);
    if (fields.key && _overrideItemSize.contains(*fields.key)) lastKnown = i;
  }
  _refreshSizeTimes = count - 1 - lastKnown;
}

bool UIHorizontalOrVerticalDynamicList::KeyOf(int index, std::string& key) const {
  const bool inData = index >= 0 && index < dataCount();
  // EnsureExtents calls this while the stale mark is still set, so the key is worked out below and
  // not read from the arrays being filled.
  if (inData && !_extentsStale) {
    key = _indexKeys[static_cast<size_t>(index)];
    return _indexHasKey[static_cast<size_t>(index)];
  }
  if (!_isKeySize) {
    key = _sizeKeyExt + std::to_string(index);
    return true;
  }
  key.clear();
  if (!inData) return true;
  const KeyFields fields = ReadKeyFields((*_datas)[static_cast<size_t>(index)], false);
  // False tells the caller that no size can be kept for this value.
  if (!fields.key) return false;
  key = *fields.key;
  return true;
}

float UIHorizontalOrVerticalDynamicList::SizeOfKey(const std::string& key) const {
  const auto it = _overrideItemSize.find(key);
  return it != _overrideItemSize.end() ? it->second : _minItemSize;
}

// Rebuilds the per-index keys, the chains of indices sharing a key, and the extents. The refresh
// pass and contentSize call it first; it does nothing while the data is unchanged.
void UIHorizontalOrVerticalDynamicList::EnsureExtents() {
  if (!_extentsStale) return;
  const int count = dataCount();
  _indexKeys.assign(static_cast<size_t>(count), std::string());
  _indexHasKey.assign(static_cast<size_t>(count), false);
  _nextIndexOfKey.assign(static_cast<size_t>(count), -1);
  _firstIndexOfKey.clear();
  std::vector<float> sizes(static_cast<size_t>(count), _minItemSize);
  int keyless = 0;
  int firstKeyless = -1;
  // From the back, so that each key's chain runs in index order.
  for (int i = count - 1; i >= 0; --i) {
    const auto at = static_cast<size_t>(i);
    std::string& key = _indexKeys[at];
    if (!KeyOf(i, key)) {
      ++keyless;
      firstKeyless = i;
      continue;
    }
    _indexHasKey[at] = true;
    sizes[at] = SizeOfKey(key);
    // For keys a, b, a the chain of a is 0, 2, -1: index 2 is entered first, then index 0 points
    // to it and becomes the head.
    const auto [it, fresh] = _firstIndexOfKey.try_emplace(key, i);
    if (!fresh) {
      _nextIndexOfKey[at] = it->second;
      it->second = i;
    }
  }
  _extents.Assign(sizes);
  _extentsStale = false;
  if (keyless > 0) {
    QVDebug::LogWarning(std::string(kTag) + ": " + std::to_string(keyless) +
                        " data values are no tables with a string \"Key\" (the first at index " +
                        std::to_string(firstKeyless) + "); they count with the minimum size");
  }
}

// Records a size under the item's key, so every value with that key takes it. The flags go up even
// for an unchanged size, so the next pass measures the shown items again.
void UIHorizontalOrVerticalDynamicList::OverrideItemSize(int index, float size) {
  std::string key;
  const bool hasKey = KeyOf(index, key);
  _dirty = true;
  _itemSizeDirty = true;
  if (!hasKey) return;  // nowhere to keep it (logged when the sizes were built)
  const auto it = _overrideItemSize.find(key);
  // An unchanged size ends here, so _onItemSizeModify hears of real changes only.
  if (it != _overrideItemSize.end() && it->second == size) return;
  _overrideItemSize[key] = size;
  // Stale extents are left alone: EnsureExtents will read the new size from the map.
  if (!_extentsStale) {
    if (const auto first = _firstIndexOfKey.find(key); first != _firstIndexOfKey.end())
      for (int i = first->second; i >= 0; i = _nextIndexOfKey[static_cast<size_t>(i)]) _extents.Set(i, size);
  }
  if (_onItemSizeModify) _onItemSizeModify(key, size);
}

// Adds up recorded and minimum sizes, so it can differ from the content's rectangle until the
// layout has caught up.
float UIHorizontalOrVerticalDynamicList::contentSize() {
  EnsureExtents();
  return static_cast<float>(_extents.Total(spacing()));
}

}  // namespace qv
