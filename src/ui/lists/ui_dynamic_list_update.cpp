// The dynamic list's refresh pass, item requests and releases, the per-frame step and the
// scroll sound.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "media/audio_player.h"
#include "services/logging/qv_debug.h"
#include "services/random/random_extensions.h"
#include "ui/lists/ui_horizontal_or_vertical_dynamic_list.h"

namespace qv {

namespace {

constexpr const char* kTag = "UIHorizontalOrVerticalDynamicList";
// How long a re-applied position is watched before it counts as held, in real seconds.
constexpr double kProgressCheckInterval = 0.03;
// Scrolls this soon after new data (real seconds) play no sound: the list moved by itself.
constexpr double kSoundQuietAfterData = 1.0;

}  // namespace

void UIHorizontalOrVerticalDynamicList::MakeUpdate(float targetProgress) {
  if (_datas->empty()) return;
  EnsureExtents();
  if (_itemSizeDirty) {
    for (int i = _renderDataStartIndex;
         i <= _renderDataEndIndex && i - _renderDataStartIndex < static_cast<int>(_renderTransforms.size()); ++i) {
      if (engine::RectTransform* item = _renderTransforms[static_cast<size_t>(i - _renderDataStartIndex)].get())
        OverrideItemSize(i, GetPreferSize(item));
    }
    // Cleared after the loop, because OverrideItemSize raises it again for each item measured.
    _itemSizeDirty = false;
  }
  const float gap = spacing();
  const double content = _extents.Total(gap);
  if (targetProgress == -1) targetProgress = progress();
  // With content 1000, view 200 and progress 0.25, 800 can scroll: 200 lies before the view and
  // 600 after it.
  const double scrollable = content - viewSize();
  const double before = targetProgress * scrollable;
  const double after = scrollable - before;
  double front = 0;
  double back = 0;
  int first = _extents.FirstPast(before, gap, front);
  const int last = std::min(_extents.LastPast(after, gap, back), dataCount() - 1);
  set_preFlexPreferSize(static_cast<float>(front));
  set_nextFlexPreferSize(static_cast<float>(back));
  first = std::max(first, 0);

  // Must run before the range moves: an entry's position is its index less the old
  // _renderDataStartIndex.
  RefreshChangedItems(std::max(_renderDataStartIndex, first), std::min(_renderDataEndIndex, last));
  _oldDatas = nullptr;

  if (_renderDataStartIndex < first) {
    while (_renderDataStartIndex < first && !_renderTransforms.empty()) {
      ReleaseItemAt(0);
      ++_renderDataStartIndex;
    }
    // On a long jump the entries run out first: with 0..4 shown and first 20, the loop stops at 5.
    _renderDataStartIndex = first;
  }
  if (last < _renderDataEndIndex) {
    while (_renderDataEndIndex > last && !_renderTransforms.empty()) {
      ReleaseItemAt(static_cast<int>(_renderTransforms.size()) - 1);
      --_renderDataEndIndex;
    }
    _renderDataEndIndex = last;
  }
  if (first < _renderDataStartIndex) {
    // Runs backwards because each item goes in at the front, which leaves the entries in index
    // order. Starting no later than last skips the gap after a jump back.
    for (int i = std::min(_renderDataStartIndex - 1, last); i >= first; --i) RequestItemAt(i, 0, 0);
    _renderDataStartIndex = first;
  }
  if (_renderDataEndIndex < last) {
    for (int i = std::max(_renderDataEndIndex + 1, first); i <= last; ++i)
      RequestItemAt(i, static_cast<int>(_renderTransforms.size()), -1);
    _renderDataEndIndex = last;
  }
}

// Rebuilds in place the shown entries that changed or were marked dirty. It stops at once without
// old data, so marking an item also has to set _oldDatas.
void UIHorizontalOrVerticalDynamicList::RefreshChangedItems(int from, int to) {
  for (int i = from; i <= to; ++i) {
    if (!_oldDatas || _oldDatas->empty()) return;
    // The comparison runs first, as the scripts may count on seeing every pair.
    const bool same = SameItem(i);
    if (same && !_forceDirtyMap.contains(i)) continue;
    _forceDirtyMap.erase(i);
    const int position = i - _renderDataStartIndex;
    const int sibling = ReleaseItemAt(position);
    RequestItemAt(i, position, sibling);
  }
}

bool UIHorizontalOrVerticalDynamicList::SameItem(int index) {
  // Without a comparison nothing tells two values apart: rebuild, so no stale item stays.
  if (!_comparsion) return false;
  const auto at = static_cast<size_t>(index);
  if (at >= _oldDatas->size() || at >= _datas->size()) return false;
  try {
    return _comparsion((*_oldDatas)[at], (*_datas)[at]);
  } catch (const std::exception& e) {
    QVDebug::LogError(std::string(kTag) + ": the comparison of index " + std::to_string(index) +
                      " failed: " + e.what());
    return false;
  }
}

// Asks the scripts for an item and enters it at `position` among the shown entries; a negative
// sibling puts it last in the container. A callback that throws or gives null leaves an empty
// entry.
void UIHorizontalOrVerticalDynamicList::RequestItemAt(int dataIndex, int position, int sibling) {
  engine::RectTransform* item = nullptr;
  if (dataIndex < dataCount() && _onRequestItem) {
    // Held across the call: the scripts may replace the data from inside it.
    const SharedData datas = _datas;
    try {
      item = _onRequestItem((*datas)[static_cast<size_t>(dataIndex)], dataIndex);
    } catch (const std::exception& e) {
      QVDebug::LogError(std::string(kTag) + ": onRequestItem of index " + std::to_string(dataIndex) +
                        " failed: " + e.what());
    }
  }
  // The scripts may have changed the shown entries from inside the call.
  position = std::clamp(position, 0, static_cast<int>(_renderTransforms.size()));
  const auto at = _renderTransforms.begin() + position;
  if (item == nullptr || !_itemContainer) {
    // An empty entry keeps the shown range and the entries in step.
    QVDebug::LogWarning(std::string(kTag) + ": no item for index " + std::to_string(dataIndex));
    _renderTransforms.insert(at, engine::Ref<engine::RectTransform>());
    return;
  }
  item->SetParent(_itemContainer.get(), false);
  if (sibling < 0) {
    item->SetAsLastSibling();
  } else {
    item->SetSiblingIndex(sibling);
  }
  engine::LayoutElement* element = item->gameObject()->GetOrAddComponent<engine::LayoutElement>();
  _renderTransforms.insert(at, engine::Ref<engine::RectTransform>(item));
  // The next refresh pass measures the new item; until then it counts with the size recorded for
  // its key, or the minimum.
  _itemSizeDirty = true;
  SetLayoutMinSize(element, _minItemSize);
}

// Empty entries have no child in the container and are not counted: for item, empty, item,
// position 2 gives 1.
int UIHorizontalOrVerticalDynamicList::SiblingOf(int position) const {
  int sibling = 0;
  for (int k = 0; k < position; ++k)
    if (_renderTransforms[static_cast<size_t>(k)]) ++sibling;
  return sibling;
}

// Takes the entry out and returns the sibling place it had, so that a replacement can go there.
// The item goes to the release callback, or is destroyed when none is set.
int UIHorizontalOrVerticalDynamicList::ReleaseItemAt(int position) {
  if (position < 0 || position >= static_cast<int>(_renderTransforms.size())) return SiblingOf(0);
  const engine::Ref<engine::RectTransform> item = _renderTransforms[static_cast<size_t>(position)];
  // Read before the item is handed back, since the callback may move it to another parent.
  const int sibling = item ? item->GetSiblingIndex() : SiblingOf(position);
  _renderTransforms.erase(_renderTransforms.begin() + position);
  if (!item) return sibling;
  item->gameObject()->SetActive(false);
  if (_onReleaseItem) {
    _onReleaseItem(item.get());
  } else {
    engine::Destroy(item->gameObject());
  }
  return sibling;
}

// One frame's step: check that the last applied position held, run a pending refresh, then take
// one step of the size run or apply a pending position. _checkProgress is the time of that last
// application, 0 when nothing is watched.
void UIHorizontalOrVerticalDynamicList::UpdateIfDirty() {
  const double now = engine::Time::realtimeSinceStartup();
  if (isNeedScroll() && _checkProgress != 0 && now - _checkProgress > kProgressCheckInterval) {
    if (std::abs(progress() - _progress) < 0.000001f && transform()->lossyScale() == _lossyScale) {
      _checkProgress = 0;
    } else {
      _progressDirty = true;
    }
  }
  if (_dirty) {
    MakeUpdate(-1);
    // Cleared after the pass, since recording measured sizes raises the flag again.
    _dirty = false;
  }
  // Counts down to -1, which means no run. With 4 values and none measured it starts at 4, so five
  // frames apply 0, 0.25, 0.5, 0.75 and 1.
  if (_refreshSizeTimes != -1) {
    // One item's share a frame, so each item is shown, and measured, on the way to the end.
    set_progress(1 - _refreshPerProgress * static_cast<float>(_refreshSizeTimes));
    _dirty = true;
    --_refreshSizeTimes;
  } else if (isNeedScroll() && _progressDirty) {
    const float current = progress();
    // The view sits at an end while the wanted position is elsewhere, so the range is rebuilt in
    // this frame and not in the next.
    const bool jump = (current == 0 || current == 1) && current != _progress;
    set_progress(_progress);
    _dirty = true;
    _lossyScale = transform()->lossyScale();
    _checkProgress = now;
    // Has to follow set_progress, which raises this flag.
    _progressDirty = false;
    if (jump) {
      MakeUpdate(_progress);
    } else if (contentSize() < viewSize()) {
      set_progress(0);
      _progress = 0;
    }
  }
}

void UIHorizontalOrVerticalDynamicList::OnScrollValueChanged() {
  _dirty = true;
  const std::vector<std::string>& sounds = *_scrollSoundList;
  if (sounds.empty()) return;
  const float current = progress();
  // Small moves add up, as _lastProgress stays put until the interval is passed: with 0.05, the
  // third move of 0.02 gets through.
  if (std::abs(_lastProgress - current) <= _scrollInterval) return;
  // Stored before the quiet check, so distance covered in the quiet time sets off no sound later.
  _lastProgress = current;
  if (engine::Time::realtimeSinceStartup() - _lastUpdateDataTime <= kSoundQuietAfterData) return;
  const auto count = static_cast<int32_t>(sounds.size());
  AudioPlayer::PlaySound(sounds[static_cast<size_t>(RandomExtensions::Instance().Next(0, count))]);
}

}  // namespace qv
