// Named visual states of a UI object: each status has designer events for entering and leaving
// it; setting the status by name fires the old status's Leave event, then the new one's Enter
// event. The current status is stored with the component; loading fires nothing. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "services/queue/callback.h"

namespace qv {

class UIStatusControl : public engine::Behaviour {
 public:
  enum class StatusEventType { Enter = 0, Leave = 1 };

  // One event of a status.
  class StatusEventEntry {
   public:
    explicit StatusEventEntry(StatusEventType type) : _eventType(type) {}
    StatusEventType eventType() const { return _eventType; }
    engine::EngineEvent<>& evt() { return _event; }

    StatusEventType _eventType;
    engine::EngineEvent<> _event;
    std::string _targetStatus;  // recorded for tools; no operation reads it
  };

  // A change of status recorded for tools; not consulted when the status changes.
  class StatusTransition {
   public:
    StatusTransition(std::string from, std::string to) : _fromStatus(std::move(from)), _toStatus(std::move(to)) {}
    const std::string& fromStatus() const { return _fromStatus; }
    const std::string& toStatus() const { return _toStatus; }

    std::string _fromStatus, _toStatus;
    Action _event;
  };

  class Status {
   public:
    const std::string& name() const { return _name; }
    int eventCount() const { return static_cast<int>(_eventMap.size()); }
    bool Contains(StatusEventType type) const { return _eventMap.contains(type); }
    // The entry of that type, or null.
    StatusEventEntry* GetEntry(StatusEventType type) const;
    // The entry of that type, made and listed when missing.
    StatusEventEntry& EnsureEntry(StatusEventType type);
    // Rebuilds the entry map from the list (a second entry of one type is logged and left out).
    void OnAfterDeserialize();

    std::string _name;
    std::vector<std::unique_ptr<StatusEventEntry>> _events;
    std::map<StatusEventType, StatusEventEntry*> _eventMap;
    engine::EngineEvent<> _event;  // no operation fires it
  };

  // The current status; none before one is set.
  const std::optional<std::string>& status() const { return _status; }
  // Moves to the named status (nothing when it is the current one). Throws std::invalid_argument
  // "Cant find status:<name>" for a name that is not a status, changing nothing.
  void set_status(const std::string& name);
  // The status of that name; throws std::out_of_range when there is none.
  Status& GetStatus(const std::string& name) const;
  // The names in list order.
  std::vector<std::string> GetAllStatusNames() const;
  StatusTransition& AddTransition(const std::string& from, const std::string& to);

  // Serialisation hooks: nothing before saving; after loading the maps are rebuilt (a second
  // status of one name is logged and left out).
  void OnBeforeSerialize() {}
  void OnAfterDeserialize();

  std::vector<std::unique_ptr<Status>> _statusList;
  std::vector<std::unique_ptr<StatusTransition>> _transitions;
  std::optional<std::string> _status;

 private:
  std::map<std::string, Status*> _statusMap;
};

}  // namespace qv
