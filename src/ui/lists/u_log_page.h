// The in-game log console: a page that lists the engine log lines the log capture service holds,
// in a loop list, filtered by level and by a text. It follows new lines as they arrive, shows a
// line's stack trace on a tap and copies a line with its stack trace to the clipboard on a long
// press (1 s). Its controls (the list, a text input, a level drop-down, three toggles and a
// canvas group) are set in the template; Show, Hide, Quit, Clear and Extend are reached from
// designer events.
//
// New lines reach the page on the main thread (the log capture posts them there from any
// thread). The page holds at most as many lines as the capture does, drops lines that no longer
// pass its filters, and lays the list out once per frame however many lines came in it. Main
// thread only.
#pragma once

#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/toggle.h"
#include "services/log_capture/game_logger.h"
#include "ui/lists/ui_loop_list_view.h"

namespace qv {

class ULogPage : public engine::Behaviour {
 public:
  // One shown line: the captured entry and whether its trace block shows.
  struct ULog {
    GameLogger::Log Log;
    bool ShowTrace = false;
  };

  // Set in the template.
  engine::Ref<UILoopListView> _logListView;
  engine::Ref<engine::InputField> _inputConditionFilter;
  // Its option index is the level.
  engine::Ref<engine::Dropdown> _dropDownLevelFilter;
  engine::Ref<engine::Toggle> _toggleInteract;
  engine::Ref<engine::Toggle> _toggleAutoTop;
  engine::Ref<engine::Toggle> _toggleAutoReceive;

  // Shown lines must contain it (empty: no text filter).
  const std::string& conditionFilter() const { return _conditionFilter; }
  void set_conditionFilter(std::string filter) { _conditionFilter = std::move(filter); }
  bool isLogAreaInteract() const { return _isLogAreaInteract; }
  // Sets the page's canvas group's interactable and raycast-blocking flags to the value.
  void set_isLogAreaInteract(bool on);
  // Scroll to the newest line after each update.
  bool isLogAutoTop() const { return _isLogAutoTop; }
  void set_isLogAutoTop(bool on) { _isLogAutoTop = on; }
  // Lines whose type number is at most this pass (Exception, 4, shows all).
  engine::LogType levelFilter() const { return _levelFilter; }
  void set_levelFilter(engine::LogType level) { _levelFilter = level; }
  // Append lines as they are captured (off: they appear at the next Refresh).
  bool isLogAutoReceive() const { return _isLogAutoReceive; }
  void set_isLogAutoReceive(bool on) { _isLogAutoReceive = on; }
  // New and refreshed lines show their traces.
  bool isExtend() const { return _isExtend; }
  // The shown lines, oldest first.
  const std::deque<ULog>& logList() const { return _logList; }
  // The canvas group of the page's object (added when missing), taken at first use.
  engine::CanvasGroup* pageCanvasGroup();

  // Capture on, this page as the capture's listener, the page active, then Refresh.
  void Show();
  // No listener; the page inactive (capture keeps running).
  void Hide();
  // Stops the capture, empties it, then hides.
  void Quit();
  // Empties the capture, then refreshes.
  void Clear();
  // Flips the trace state of new and refreshed lines, then refreshes (every line takes it).
  void Extend();
  // Rebuilds the shown lines from the capture through the level and text filters (which become
  // the capture's live filters), then updates the list.
  void Refresh();

  // Makes the main-thread dispatcher, wires the controls and sets the list up.
  void Awake() override;
  // Lays the list out once for the lines that came in this frame.
  void LateUpdate() override;
  void OnDestroy() override;

  std::string _conditionFilter;
  bool _isLogAreaInteract = true;
  bool _isLogAutoTop = true;
  engine::LogType _levelFilter = engine::LogType::Exception;
  bool _isExtend = false;
  bool _isLogAutoReceive = true;

 private:
  // A captured line from the capture's listener.
  void Receive(const GameLogger::Log& entry);
  bool Passes(const GameLogger::Log& entry) const;
  // Sets the list's count, moving to the newest line when following it.
  void UpdateList();
  // Sets the list's count (refreshing the shown items), moving to an index unless it is -1.
  void SetCount(int moveToIndex);
  // The line an item shows, or null.
  ULog* LineOf(const UILoopListViewItem* item);
  void OnItemInit(UILoopListViewItem* item);
  void OnItemRefresh(UILoopListViewItem* item, int index);
  // The most lines kept: the capture's capacity.
  static size_t LineCapacity();

  engine::Ref<engine::CanvasGroup> _pageCanvasGroup;
  std::deque<ULog> _logList;
  // Lines came in since the list was last laid out.
  bool _listDirty = false;
};

}  // namespace qv
