// Shared fixture of the slide list suites: a 400 x 100 list centred on the screen; its content
// holds slots of 50 with a spacing of 10 (a step of 60), slot 0 at x -120, and the scripts'
// callbacks are recorded.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/images/image.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "list_pointer_test.h"
#include "ui/lists/ui_slide_list.h"

namespace slidelisttest {

using qv::UISlideList;
using qv::UISlideListItem;

inline constexpr float kStart = -120;
inline constexpr float kStep = 60;

class SlideListTest : public listtest::ListPointerTest {
 protected:
  // A list of `slots` slots whose marked slot is `marked`; not yet initialised.
  void Build(int slots, int marked, bool loop = false, float slotSize = 50, float spacing = 10) {
    engine::RectTransform* listRt = MakeRect("Slide", canvas_->transform(), {400, 100});
    listRt->gameObject()->AddComponent<engine::Image>();
    content_ = MakeRect("Content", listRt, {400, 100});
    content_->gameObject()->AddComponent<engine::HorizontalLayoutGroup>()->set_spacing(spacing);
    for (int i = 0; i < slots; ++i) {
      engine::RectTransform* slot = MakeRect("Slot", content_, {slotSize, slotSize});
      slot->localPosition = {kStart + (slotSize + spacing) * static_cast<float>(i), 0, 0};
      slot->gameObject()->AddComponent<engine::Image>();
    }
    list_ = listRt->gameObject()->AddComponent<UISlideList>();
    list_->_content = content_;
    list_->_selectTemplateIndex = marked;
    list_->_isLoop = loop;
  }
  void Init() {
    list_->Init([this](UISlideListItem*, const std::string& name, int index,
                       bool) { inits_.push_back(name + std::to_string(index)); },
                [this](UISlideListItem*, int index, bool) { refreshes_.push_back(index); },
                [this](UISlideListItem*, int index) { selects_.push_back(index); },
                [this](UISlideListItem*, int index) { unselects_.push_back(index); });
  }
  void BuildAndInit(int slots, int marked, int count, int selected, bool loop = false) {
    Build(slots, marked, loop);
    Init();
    list_->SetListItemCount(count, selected, true);
    ClearRecords();
  }
  void ClearRecords() {
    inits_.clear();
    refreshes_.clear();
    selects_.clear();
    unselects_.clear();
  }
  // The data index of each slot, in slot order.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (const auto& item : list_->itemList()) out.push_back(item->itemIndex());
    return out;
  }
  // Each slot's place in steps from slot 0's start position, in slot order.
  std::vector<float> Places() const {
    std::vector<float> out;
    for (const auto& item : list_->itemList()) out.push_back((item->transform()->localPosition.x - kStart) / kStep);
    return out;
  }
  std::vector<float> Scales() const {
    std::vector<float> out;
    for (const auto& item : list_->itemList()) out.push_back(item->transform()->localScale.x);
    return out;
  }
  // Whether each slot holds the selection, in slot order.
  std::vector<bool> Selected() const {
    std::vector<bool> out;
    for (const auto& item : list_->itemList()) out.push_back(item->isSelected());
    return out;
  }
  // Starts a run to the index; false when none starts.
  bool Run(int index) { return list_->SelectItem(index, false, false, 0, false, 0); }
  // Frames of 1/60 s until the run in progress ends (at most two seconds).
  void FinishRun() {
    for (int i = 0; i < 120 && list_->IsRunning(); ++i) Frames();
  }

  engine::RectTransform* content_ = nullptr;
  UISlideList* list_ = nullptr;
  std::vector<std::string> inits_;
  std::vector<int> refreshes_;
  std::vector<int> selects_;
  std::vector<int> unselects_;
};

}  // namespace slidelisttest
