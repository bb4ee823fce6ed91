// Shared fixture of the log console suites: a console page over a 200 x 200 screen whose list
// (200 x 100, top to bottom) shows rows of the console row template, with the filter input,
// the level drop-down and the three toggles.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/template.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/text/component/text.h"
#include "services/log_capture/game_logger.h"
#include "ui/lists/console/console_row.h"
#include "ui/lists/register_types.h"
#include "ui/lists/u_log_page.h"
#include "ui/widgets/widgets_test.h"

namespace logconsoletest {

using engine::Vector2;
using qv::GameLogger;
using qv::ULogPage;

class LogConsoleTest : public widgetstest::WidgetsTest {
 protected:
  LogConsoleTest() {
    qv::RegisterListTypes();
    engine::RectTransform* pageRt = MakeRect("LogPage", canvas_->transform(), {200, 200});
    page_go_ = pageRt->gameObject();
    page_go_->SetActive(false);
    engine::RectTransform* listRt = MakeRect("List", pageRt, {200, 100});
    auto* scroll = listRt->gameObject()->AddComponent<engine::ScrollRect>();
    content_ = MakeRect("Content", listRt, {200, 0});
    scroll->set_content(content_);
    scroll->inertia = false;
    list_ = listRt->gameObject()->AddComponent<qv::UILoopListView>();
    list_->AdjustContainerPivot(listRt);
    list_->AdjustContainerPivot(content_);
    list_->AdjustContainerAnchor(content_);
    content_->set_anchoredPosition({0, 0});
    list_->mItemPrefabConfigList.push_back(
        {engine::NewAsset<engine::Template>("LogRow", ConsoleRowDocument()), 0, 0, 0});

    filter_ = MakeRect("Filter", pageRt, {100, 20})->gameObject()->AddComponent<engine::InputField>();
    levels_ = MakeRect("Level", pageRt, {100, 20})->gameObject()->AddComponent<engine::Dropdown>();
    levels_->AddOptions(std::vector<std::string>{"Error", "Assert", "Warning", "Log", "Exception"});
    for (engine::Toggle** toggle : {&interact_, &autoTop_, &autoReceive_})
      *toggle = MakeRect("Toggle", pageRt, {20, 20})->gameObject()->AddComponent<engine::Toggle>();

    page_ = page_go_->AddComponent<ULogPage>();
    page_->_logListView = list_;
    page_->_inputConditionFilter = filter_;
    page_->_dropDownLevelFilter = levels_;
    page_->_toggleInteract = interact_;
    page_->_toggleAutoTop = autoTop_;
    page_->_toggleAutoReceive = autoReceive_;
  }

  // Opens the console and runs the frame in which the dispatcher learns the main thread.
  void Open() {
    page_->Show();
    Frames();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const ULogPage::ULog& line : page_->logList()) out.push_back(line.Log.Condition);
    return out;
  }
  // The text a shown row's child shows (0 type, 1 time, 2 message, 3 trace).
  std::string RowText(int itemIndex, int child) const {
    qv::UILoopListViewItem* row = list_->GetShownItemByItemIndex(itemIndex);
    if (row == nullptr || row->GetChild(child) == nullptr) return "<none>";
    return row->GetChild(child)->GetComponent<engine::Text>()->text();
  }
  bool TraceShown(int itemIndex) const {
    qv::UILoopListViewItem* row = list_->GetShownItemByItemIndex(itemIndex);
    return row != nullptr && row->GetChild(3)->activeSelf();
  }
  // The screen point at the centre of a shown row's press area.
  Vector2 RowCentre(int itemIndex) const {
    qv::UILoopListViewItem* row = list_->GetShownItemByItemIndex(itemIndex);
    EXPECT_NE(row, nullptr);
    if (row == nullptr) return {-100, -100};
    std::array<engine::Vector3, 4> corners{};
    row->transform()->Find("item")->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  engine::GameObject* page_go_ = nullptr;
  engine::RectTransform* content_ = nullptr;
  qv::UILoopListView* list_ = nullptr;
  engine::InputField* filter_ = nullptr;
  engine::Dropdown* levels_ = nullptr;
  engine::Toggle* interact_ = nullptr;
  engine::Toggle* autoTop_ = nullptr;
  engine::Toggle* autoReceive_ = nullptr;
  ULogPage* page_ = nullptr;
};

}  // namespace logconsoletest
