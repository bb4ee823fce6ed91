/*
 * Turns stored tween data into records and back, and gives bounds-checked access to their lists.
 * TweenDataObject reads a preset from the "tweenData" object of its document; ReadActions goes
 * down through actions, their calls and the arguments of each call, and WriteActions walks the
 * same levels to build the JSON again. Reading skips list items that are not objects. An
 * argument's object reference and run-time value are left empty by reading and are not written.
 */
#include "anim/players/tween_serialized.h"

#include <algorithm>

#include "anim/players/list_access.h"

namespace qv::UAnimation {

using list_access::RemoveShared;
using list_access::SharedAt;

namespace {

// The pointer leads into the vector itself, so it must not be kept across a change of the list
// that moves or erases elements.
template <class T>
T* At(std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

// A key that is missing or holds something other than a string gives an empty string; asking
// nlohmann for a string from a number would throw.
std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

FuncParam* TweenFunc::GetParam(int index) { return At(_params, index); }

TweenFunc* TweenActionSerialized::GetFunc(int index) { return At(_funcs, index); }

bool TweenActionSerialized::RemoveFunc(std::string_view funcName) {
  const auto it =
      std::find_if(_funcs.begin(), _funcs.end(), [funcName](const TweenFunc& f) { return f._funcName == funcName; });
  if (it == _funcs.end()) return false;
  // Later calls of the same name stay, and the order of the rest is kept. Pointers from GetFunc to
  // this call or a later one are no longer valid.
  _funcs.erase(it);
  return true;
}

TweenActionPtr TweenSerialized::GetAction(int index) const { return SharedAt(_actions, index); }
void TweenSerialized::AddAction(TweenActionPtr action) {
  // A null action is refused because WriteActions dereferences each one.
  if (action) _actions.push_back(std::move(action));
}
bool TweenSerialized::RemoveAction(const TweenActionPtr& action) { return RemoveShared(_actions, action); }
TweenEventSenderPtr TweenSerialized::GetEventSender(int index) const { return SharedAt(_events, index); }
void TweenSerialized::AddEventSender(TweenEventSenderPtr sender) {
  // Null is refused here too, since Write reads the time and name through each pointer.
  if (sender) _events.push_back(std::move(sender));
}
bool TweenSerialized::RemoveEventSender(const TweenEventSenderPtr& sender) { return RemoveShared(_events, sender); }

void ReadActions(const nlohmann::json& list, std::vector<TweenActionPtr>& out) {
  // Cleared before the check, so a value that is not an array leaves an empty list, not the old
  // one.
  out.clear();
  if (!list.is_array()) return;
  for (const nlohmann::json& item : list) {
    // Skipped items leave no gap: an object, a number and an object give two actions, the second
    // at index 1.
    if (!item.is_object()) continue;
    auto action = std::make_shared<TweenActionSerialized>();
    action->_typename = Text(item, "_typename");
    // A missing "_funcs" counts as an empty array, so an action with only a type name is kept.
    for (const nlohmann::json& f : item.value("_funcs", nlohmann::json::array())) {
      if (!f.is_object()) continue;
      TweenFunc func;
      func._funcName = Text(f, "_funcName");
      for (const nlohmann::json& p : f.value("_params", nlohmann::json::array())) {
        if (p.is_object()) func._params.push_back(FuncParam{Text(p, "_typename"), Text(p, "_json"), nullptr, {}});
      }
      action->_funcs.push_back(std::move(func));
    }
    out.push_back(std::move(action));
  }
}

nlohmann::json WriteActions(const std::vector<TweenActionPtr>& actions) {
  nlohmann::json list = nlohmann::json::array();
  for (const TweenActionPtr& action : actions) {
    nlohmann::json funcs = nlohmann::json::array();
    for (const TweenFunc& f : action->_funcs) {
      nlohmann::json params = nlohmann::json::array();
      // Pairs that start with a string make nlohmann build an object from the braces, not a nested
      // array.
      for (const FuncParam& p : f._params) params.push_back({{"_typename", p._typename}, {"_json", p._json}});
      funcs.push_back({{"_funcName", f._funcName}, {"_params", std::move(params)}});
    }
    list.push_back({{"_typename", action->_typename}, {"_funcs", std::move(funcs)}});
  }
  return list;
}

void TweenDataObject::Read(const nlohmann::json& document) {
  TweenSerialized& d = tweenData;
  const nlohmann::json data = document.value("tweenData", nlohmann::json::object());
  ReadField(data, "_duration", d._duration);
  ReadField(data, "_ease", d._ease);
  ReadField(data, "_delay", d._delay);
  ReadField(data, "_mode", d._mode);
  ReadField(data, "_timeScale", d._timeScale);
  // Without the key the present actions stay, whereas the events below are cleared in either case.
  if (data.contains("_actions")) ReadActions(data.at("_actions"), d._actions);
  d._events.clear();
  for (const nlohmann::json& e : data.value("_events", nlohmann::json::array())) {
    if (!e.is_object()) continue;
    auto sender = std::make_shared<TweenEventSender>();
    sender->_time = e.value("_time", 0.0f);
    sender->_eventName = Text(e, "_eventName");
    d._events.push_back(std::move(sender));
  }
}

void TweenDataObject::Write(nlohmann::json& document) const {
  const TweenSerialized& d = tweenData;
  nlohmann::json events = nlohmann::json::array();
  for (const TweenEventSenderPtr& e : d._events) events.push_back({{"_time", e->_time}, {"_eventName", e->_eventName}});
  // Replaces the whole "tweenData" value, so other keys inside it are lost, while the rest of the
  // document stays. The mode is stored as its number.
  document["tweenData"] = {{"_duration", d._duration},    {"_ease", d._ease},
                           {"_delay", d._delay},          {"_mode", static_cast<int>(d._mode)},
                           {"_timeScale", d._timeScale},  {"_actions", WriteActions(d._actions)},
                           {"_events", std::move(events)}};
}

}  // namespace qv::UAnimation
