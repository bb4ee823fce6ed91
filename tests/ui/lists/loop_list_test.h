// Shared fixture of the loop list suites: a list on a scroll view whose viewport is 300 long
// along the axis, items of one template 50 long, and records of the scripts' callbacks.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/template.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/ui_test.h"
#include "ui/lists/ui_loop_list_view.h"

namespace looplisttest {

using engine::Vector2;
using engine::Vector3;
using qv::LoopListArrangeType;
using qv::UILoopListView;
using qv::UILoopListViewItem;

// A list of `count` items of 50 (no gaps) in a viewport of 300 along the axis and 100 across,
// on a scroll view whose view and content start at the arrangement's leading edge.
class LoopListTest : public uitest::UITest {
 protected:
  // Call this before Init. The tests set further list fields, such as the snap pivots, between the
  // two calls. A second call in one test makes a new canvas and list and repoints the members at
  // them, but the recorded callbacks carry over.
  void Build(LoopListArrangeType arrange, bool scrollBar = true, float itemSize = 50) {
    canvas_ = MakeCanvas(400, 400);
    // Relies on the two vertical arrangements having the enum values 0 and 1.
    const bool vertical = static_cast<int>(arrange) < 2;
    engine::RectTransform* listRt =
        MakeRect("List", canvas_->transform(), vertical ? Vector2{100, 300} : Vector2{300, 100});
    scroll_ = listRt->gameObject()->AddComponent<engine::ScrollRect>();
    // The content starts with no length along the axis; its length there comes from the list once
    // it has items.
    content_ = MakeRect("Content", listRt, vertical ? Vector2{100, 0} : Vector2{0, 100});
    scroll_->set_content(content_);
    scroll_->inertia = false;
    list_ = listRt->gameObject()->AddComponent<UILoopListView>();
    list_->mArrangeType = arrange;
    list_->mSupportScrollBar = scrollBar;
    // The pivots and the anchor come before the position, because an anchored position is measured
    // between them: zero means the leading edge only once they are set.
    list_->AdjustContainerPivot(listRt);
    list_->AdjustContainerPivot(content_);
    list_->AdjustContainerAnchor(content_);
    content_->set_anchoredPosition({0, 0});
    nlohmann::json rect = {{"type", "RectTransform"},
                           {"fields", {{"sizeDelta", {vertical ? 100 : itemSize, vertical ? itemSize : 100}}}}};
    templ_ = engine::NewAsset<engine::Template>("Row", nlohmann::json{{"name", "Row"}, {"components", {rect}}});
    list_->mItemPrefabConfigList.push_back({templ_, 0, 0, 0});
  }
  // Indices without an entry in names_ use the "Row" template. Any other name needs its own entry
  // in mItemPrefabConfigList before this call.
  void Init(int count, const qv::LoopListViewInitParam* param = nullptr) {
    // Testing with contains first keeps operator[] from adding empty names for indices that were
    // never set.
    list_->InitListView(
        count, [this](int index) { return names_.contains(index) ? names_[index] : std::string("Row"); },
        [this](UILoopListViewItem*, const std::string&, int index, bool isAsync) {
          ++inits_[index];
          initAsync_.push_back(isAsync);
        },
        [this](UILoopListViewItem* item, int index, bool) {
          ++refreshes_[index];
          // Runs after the count is raised, so a hook already sees this refresh in refreshes_.
          if (onRefresh_) onRefresh_(item, index);
        },
        nullptr, nullptr, param);
  }
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (UILoopListViewItem* item : list_->shownItems()) out.push_back(item->_itemIndex);
    return out;
  }
  // Both ends are included: Range(0, 11) has 12 entries. It is empty when from is greater than to.
  std::vector<int> Range(int from, int to) const {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
  // Moves the content forward along the list by `distance`.
  void Scroll(float distance) {
    // Only the position is written here; the shown items change when the list next updates, so
    // tests run a frame before checking them. With y pointing up, Scroll(30) on a top-to-bottom
    // list raises the content by 30, and item 3's centre goes from 175 to 145 past the leading
    // edge.
    Vector3 p = content_->localPosition;
    switch (list_->mArrangeType) {
      case LoopListArrangeType::TopToBottom:
        p.y += distance;
        break;
      case LoopListArrangeType::BottomToTop:
        p.y -= distance;
        break;
      case LoopListArrangeType::LeftToRight:
        p.x -= distance;
        break;
      case LoopListArrangeType::RightToLeft:
        p.x += distance;
        break;
    }
    content_->localPosition = p;
  }
  // Every item object under the content, each once: shown, or in its pool's lists.
  void ExpectEachItemInOnePlace() {
    std::vector<UILoopListViewItem*> all;
    // The true includes inactive objects, so pooled items that are switched off are counted too.
    content_->gameObject()->GetComponentsInChildren(all, true);
    size_t pooled = 0;
    for (const qv::LoopListItemConfig& config : list_->mItemPrefabConfigList) {
      const qv::LoopListItemPool* pool = list_->pool(config.mItemPrefab->name());
      // A failed ASSERT leaves only this helper; the calling test goes on.
      ASSERT_NE(pool, nullptr);
      pooled += pool->pooledCount() + pool->tmpPooledCount();
    }
    EXPECT_EQ(all.size(), list_->shownItems().size() + pooled);
    // The set drops repeats, so a size differing from the list's means one item is shown twice.
    std::set<UILoopListViewItem*> shown(list_->shownItems().begin(), list_->shownItems().end());
    EXPECT_EQ(shown.size(), list_->shownItems().size());
    for (UILoopListViewItem* item : all) EXPECT_EQ(item->isRecycled, !shown.contains(item));
  }
  // Distance of an item's leading and trailing edge from the viewport's leading edge.
  float Lead(UILoopListViewItem* item) const { return Edge(item, true); }
  float Trail(UILoopListViewItem* item) const { return Edge(item, false); }
  // Top-to-bottom and right-to-left lists run towards negative coordinates, so their edges are
  // negated to grow along the list. An unscrolled top-to-bottom item 3 spans y -150 to -200,
  // giving a lead of 150 and a trail of 200. Edges before the viewport's start come out negative.
  float Edge(UILoopListViewItem* item, bool lead) const {
    using qv::ItemCornerEnum;
    const Vector3 lb = list_->GetItemCornerPosInViewPort(item, ItemCornerEnum::LeftBottom);
    const Vector3 rt = list_->GetItemCornerPosInViewPort(item, ItemCornerEnum::RightTop);
    switch (list_->mArrangeType) {
      case LoopListArrangeType::TopToBottom:
        return -(lead ? rt.y : lb.y);
      case LoopListArrangeType::BottomToTop:
        return lead ? lb.y : rt.y;
      case LoopListArrangeType::LeftToRight:
        return lead ? lb.x : rt.x;
      case LoopListArrangeType::RightToLeft:
        return -(lead ? rt.x : lb.x);
    }
    return 0;
  }
  float ContentSize() const { return list_->IsVertList() ? content_->rect().height : content_->rect().width; }

  engine::Canvas* canvas_ = nullptr;
  engine::ScrollRect* scroll_ = nullptr;
  engine::RectTransform* content_ = nullptr;
  UILoopListView* list_ = nullptr;
  engine::Template* templ_ = nullptr;
  std::map<int, std::string> names_;
  // Counts per item index, added up over the whole test, since neither Build nor Init clears them.
  std::map<int, int> inits_;
  std::map<int, int> refreshes_;
  std::vector<bool> initAsync_;
  std::function<void(UILoopListViewItem*, int)> onRefresh_;
};

}  // namespace looplisttest
