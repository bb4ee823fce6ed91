/*
 * Keeps a list of named statuses, which owns them, and maps that point into it for lookup by name
 * and by event type. A status added straight to the list cannot be set or found until
 * OnAfterDeserialize has rebuilt the maps. A change goes through set_status, which finishes its
 * checks before it alters anything.
 */
#include "ui/widgets/ui_status_control.h"

#include <stdexcept>
#include <utility>

#include "engine/core/gameobject.h"
#include "services/logging/qv_debug.h"

namespace qv {

UIStatusControl::StatusEventEntry* UIStatusControl::Status::GetEntry(StatusEventType type) const {
  const auto it = _eventMap.find(type);
  return it != _eventMap.end() ? it->second : nullptr;
}

UIStatusControl::StatusEventEntry& UIStatusControl::Status::EnsureEntry(StatusEventType type) {
  if (StatusEventEntry* entry = GetEntry(type)) return *entry;
  // Entries are held by pointer, so the addresses in the map stay valid when the vector grows.
  StatusEventEntry& entry = *_events.emplace_back(std::make_unique<StatusEventEntry>(type));
  _eventMap.emplace(type, &entry);
  return entry;
}

void UIStatusControl::Status::OnAfterDeserialize() {
  _eventMap.clear();
  for (const auto& entry : _events)
    if (!_eventMap.emplace(entry->_eventType, entry.get()).second)
      QVDebug::LogError("UIStatusControl: status " + _name + " has a second entry of one event type");
}

void UIStatusControl::OnAfterDeserialize() {
  _statusMap.clear();
  for (const auto& status : _statusList) {
    status->OnAfterDeserialize();
    if (!_statusMap.emplace(status->_name, status.get()).second)
      QVDebug::LogError("UIStatusControl: a second status named " + status->_name + " on " + gameObject()->name());
  }
}

void UIStatusControl::set_status(const std::string& name) {
  const auto it = _statusMap.find(name);
  if (it == _statusMap.end()) throw std::invalid_argument("Cant find status:" + name);
  if (_status == name) return;
  // The new name is stored before either event fires, so handlers that read status() during Leave
  // already see the new one.
  const std::optional<std::string> old = std::exchange(_status, name);
  if (old) {
    const auto previous = _statusMap.find(*old);
    // A stored status may no longer be in the list after loading; its Leave event is then skipped
    // and Enter can still fire.
    if (previous != _statusMap.end())
      if (StatusEventEntry* leave = previous->second->GetEntry(StatusEventType::Leave)) leave->_event.Invoke();
  }
  if (StatusEventEntry* enter = it->second->GetEntry(StatusEventType::Enter)) enter->_event.Invoke();
}

UIStatusControl::Status& UIStatusControl::GetStatus(const std::string& name) const {
  const auto it = _statusMap.find(name);
  if (it == _statusMap.end()) throw std::out_of_range("no status " + name);
  return *it->second;
}

std::vector<std::string> UIStatusControl::GetAllStatusNames() const {
  std::vector<std::string> names;
  names.reserve(_statusList.size());
  // A status left out of the map as a duplicate still appears here, so a name can occur twice.
  for (const auto& status : _statusList) names.push_back(status->_name);
  return names;
}

UIStatusControl::StatusTransition& UIStatusControl::AddTransition(const std::string& from, const std::string& to) {
  return *_transitions.emplace_back(std::make_unique<StatusTransition>(from, to));
}

}  // namespace qv
