/*
 * Keeps a filtered copy of the captured log lines in _logList and shows it through a loop list.
 * Lines enter in two ways: Refresh rebuilds the copy from the capture, and Receive appends single
 * lines and marks the list dirty for LateUpdate. Both ways end in SetCount, which hands the new
 * count to the list; the list then calls back into OnItemRefresh to fill its items by index. Awake
 * wires the controls with listeners that hold the bare page pointer, so OnDestroy has to remove
 * them under the same key.
 */
#include "ui/lists/u_log_page.h"

#include <memory>
#include <utility>

#include "engine/core/gameobject.h"
#include "engine/ui/text/gui/clipboard.h"
#include "services/dispatch/game_main_thread.h"
#include "ui/widgets/go_utils.h"

namespace qv {

namespace {
constexpr float kLongPressSeconds = 1;
// Travel (pixels, along the vertical axis) that still counts as a tap.
constexpr float kTapTravel = 1;
constexpr size_t kDefaultCapacity = 1000;

std::string WithTrace(const GameLogger::Log& entry) { return entry.Condition + "\n\n" + entry.StackTrace; }
}  // namespace

engine::CanvasGroup* ULogPage::pageCanvasGroup() {
  // Looked up again whenever the reference reads null, so callers get the group without having to
  // set it up first.
  if (!_pageCanvasGroup) _pageCanvasGroup = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
  return _pageCanvasGroup.get();
}

void ULogPage::set_isLogAreaInteract(bool on) {
  _isLogAreaInteract = on;
  engine::CanvasGroup* group = pageCanvasGroup();
  group->set_interactable(on);
  group->set_blocksRaycasts(on);
}

size_t ULogPage::LineCapacity() {
  GameLogger* logger = GameLogger::INSTANCE();
  // The result is at least 1. Receive drops lines while the count is at or above this value, so a
  // capacity of 0 would keep that loop running on an empty deque.
  return logger != nullptr && logger->Capacity() > 0 ? static_cast<size_t>(logger->Capacity()) : kDefaultCapacity;
}

void ULogPage::Show() {
  GameLogger::INSTANCE()->set_isOpen(true);
  // The listener holds a Ref rather than the bare pointer, and checks it on each line, so a line
  // delivered after the page is gone is ignored.
  const engine::Ref<ULogPage> self(this);
  GameLogger::SetLogListener([self](const GameLogger::Log& entry) {
    if (ULogPage* page = self.get()) page->Receive(entry);
  });
  gameObject()->SetActive(true);
  Refresh();
}

void ULogPage::Hide() {
  GameLogger::SetLogListener(nullptr);
  gameObject()->SetActive(false);
}

void ULogPage::Quit() {
  GameLogger::Quit();
  GameLogger::Clear();
  Hide();
}

void ULogPage::Clear() {
  GameLogger::Clear();
  Refresh();
}

// Refresh rebuilds every line with the new state, so traces opened or closed by single taps are
// overwritten.
void ULogPage::Extend() {
  _isExtend = !_isExtend;
  Refresh();
}

void ULogPage::Refresh() {
  _logList.clear();
  for (GameLogger::Log& entry : GameLogger::INSTANCE()->GetLog(_levelFilter, _conditionFilter))
    _logList.push_back({std::move(entry), _isExtend});
  UpdateList();
}

// Compares type numbers: with the filter at 2, types 0, 1 and 2 pass while 3 and 4 are dropped.
// The text match is case-sensitive and looks at the message alone, not at the stack trace.
bool ULogPage::Passes(const GameLogger::Log& entry) const {
  return static_cast<int>(entry.Type) <= static_cast<int>(_levelFilter) &&
         (_conditionFilter.empty() || entry.Condition.find(_conditionFilter) != std::string::npos);
}

void ULogPage::Receive(const GameLogger::Log& entry) {
  if (!_isLogAutoReceive) return;
  // A line posted from another thread before the filters changed arrives after the change.
  if (!Passes(entry)) return;
  // Room is made before the append: with a capacity of 1000 and 1000 lines held, the oldest goes
  // and the count ends at 1000 again. The loop, rather than a single pop, also copes with a
  // capacity that has become smaller.
  const size_t capacity = LineCapacity();
  while (_logList.size() >= capacity) _logList.pop_front();
  _logList.push_back({entry, _isExtend});
  // Laid out once, at the end of the frame: a burst of lines costs one update, and a line logged
  // from inside the list's own callbacks does not re-enter it.
  _listDirty = true;
}

// SetCount clears the flag, so a Refresh after the last new line of a frame leaves nothing to do
// here.
void ULogPage::LateUpdate() {
  if (_listDirty) UpdateList();
}

// The last index is the newest line: 250 lines give 249. An empty list gives 0 - 1 = -1, which is
// also the value for not moving, so it needs no case of its own.
void ULogPage::UpdateList() { SetCount(_isLogAutoTop ? static_cast<int>(_logList.size()) - 1 : -1); }

void ULogPage::SetCount(int moveToIndex) {
  // Cleared before the list is touched, so a line that arrives from within the call below sets it
  // again and is laid out later. It also stays cleared when the call throws, so a failing list is
  // not retried every frame without new lines.
  _listDirty = false;
  UILoopListView* list = _logListView.get();
  if (list == nullptr) return;
  try {
    list->SetListItemCount(static_cast<int>(_logList.size()), moveToIndex, true, false, 0);
  } catch (...) {
    // Dropped: a failing list must not take the console (or its caller) down with it.
  }
}

// The pointer leads into _logList and ends with its line, which Receive may drop and Refresh does
// clear; use it at once and do not store it.
ULogPage::ULog* ULogPage::LineOf(const UILoopListViewItem* item) {
  const int index = item->_itemIndex;
  return index >= 0 && static_cast<size_t>(index) < _logList.size() ? &_logList[static_cast<size_t>(index)] : nullptr;
}

// The handlers are bound to the row, not to a line. The row's index changes as the list reuses it,
// so the line is looked up when the tap or press happens. The two handlers share longPressed
// through a shared pointer, since both outlive this call.
void ULogPage::OnItemInit(UILoopListViewItem* item) {
  engine::GameObject* target = GOUtils::GetChild(item->gameObject(), "item", false);
  const engine::Ref<ULogPage> self(this);
  const engine::Ref<UILoopListViewItem> row(item);
  // The tap that ends a long press is not a tap.
  auto longPressed = std::make_shared<bool>(false);
  GOUtils::SetPressMoveEvent(target, false, kTapTravel, nullptr, [self, row, longPressed] {
    if (*longPressed) {
      *longPressed = false;
      // The flag is used up here, so one tap is swallowed and the next one toggles the trace
      // again.
      return;
    }
    ULogPage* page = self.get();
    ULog* line = page != nullptr && row ? page->LineOf(row.get()) : nullptr;
    if (line == nullptr) return;
    line->ShowTrace = !line->ShowTrace;
    // Refreshes the shown items for the changed trace without moving. UpdateList would jump to the
    // newest line while the user is reading this one.
    page->SetCount(-1);
  });
  GOUtils::SetPressEvent(target, kLongPressSeconds, nullptr, nullptr, nullptr, [self, row, longPressed] {
    *longPressed = true;
    ULogPage* page = self.get();
    if (const ULog* line = page != nullptr && row ? page->LineOf(row.get()) : nullptr)
      engine::GUIUtility::set_systemCopyBuffer(WithTrace(line->Log));
  });
}

void ULogPage::OnItemRefresh(UILoopListViewItem* item, int index) {
  if (index < 0 || static_cast<size_t>(index) >= _logList.size()) return;
  const ULog& line = _logList[static_cast<size_t>(index)];
  GOUtils::SetText(item->GetChild(0), engine::LogTypeName(line.Log.Type));
  GOUtils::SetText(item->GetChild(1), line.Log.Time);
  GOUtils::SetText(item->GetChild(2), line.Log.Condition);
  // The trace block is optional in the item. Its text is set even while it is hidden.
  if (engine::GameObject* trace = item->GetChild(3)) {
    trace->SetActive(line.ShowTrace);
    GOUtils::SetSizeFitterText(trace, WithTrace(line.Log));
  }
  // Comes last, because the item's size depends on the texts and on whether the trace shows.
  GOUtils::LayoutUIContentSize(item->gameObject());
}

void ULogPage::Awake() {
  GameMainThread::INSTANCE();
  const auto key = static_cast<const void*>(this);
  if (engine::Dropdown* levels = _dropDownLevelFilter.get()) {
    // Set before the listener is added, so this first value does not set off a Refresh.
    levels->set_value(static_cast<int>(_levelFilter));
    levels->onValueChanged().AddListener(
        [this](int level) {
          // The option index is cast straight to the level, so the drop-down's options must stand
          // in the order of the LogType numbers.
          _levelFilter = static_cast<engine::LogType>(level);
          Refresh();
        },
        key);
  }
  if (engine::InputField* filter = _inputConditionFilter.get()) {
    filter->onValueChanged().AddListener(
        [this](std::string text) {
          _conditionFilter = std::move(text);
          Refresh();
        },
        key);
  }
  if (engine::Toggle* toggle = _toggleInteract.get())
    toggle->onValueChanged().AddListener([this](bool on) { set_isLogAreaInteract(on); }, key);
  if (engine::Toggle* toggle = _toggleAutoTop.get())
    toggle->onValueChanged().AddListener([this](bool on) { _isLogAutoTop = on; }, key);
  if (engine::Toggle* toggle = _toggleAutoReceive.get())
    toggle->onValueChanged().AddListener([this](bool on) { _isLogAutoReceive = on; }, key);
  if (UILoopListView* list = _logListView.get()) {
    // Starts with no items; the count comes later through SetCount. OnItemInit attaches a row's
    // handlers and OnItemRefresh fills it for an index.
    list->InitListView(
        0, nullptr, [this](UILoopListViewItem* item, const std::string&, int, bool) { OnItemInit(item); },
        [this](UILoopListViewItem* item, int index, bool) { OnItemRefresh(item, index); }, nullptr, nullptr, nullptr);
  }
}

void ULogPage::OnDestroy() {
  GameLogger::SetLogListener(nullptr);
  const auto key = static_cast<const void*>(this);
  if (engine::Dropdown* levels = _dropDownLevelFilter.get()) levels->onValueChanged().RemoveListener(key);
  if (engine::InputField* filter = _inputConditionFilter.get()) filter->onValueChanged().RemoveListener(key);
  // Controls left unset in the template read null and are skipped, as they were in Awake.
  for (engine::Toggle* toggle : {_toggleInteract.get(), _toggleAutoTop.get(), _toggleAutoReceive.get()})
    if (toggle != nullptr) toggle->onValueChanged().RemoveListener(key);
}

}  // namespace qv
