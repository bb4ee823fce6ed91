// The stored form of designer-built tweens: actions given as an action type and a list of
// method calls with stored arguments (type by qualified name, value as text or as an object
// reference), timed events, and the shared presets (TweenDataObject) whose settings merge with
// a player's own. The records are designer data; the stored calls are made through the tween
// call binder (tween_call_binder.h). Main thread only.
#pragma once

#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "anim/ease_func.h"
#include "anim/ease_func_selector.h"
#include "anim/tween_mode.h"
#include "engine/assets/resources.h"
#include "engine/core/object.h"
#include "services/queue/event_list.h"

namespace qv::UAnimation {

// One stored argument: its type by qualified name ("type, module[, ...]"), its value as text and
// its value as an engine object (for object types), and the run-time value read from them.
struct FuncParam {
  std::string _typename;
  std::string _json;
  engine::Ref<engine::Object> _refValue;
  std::any value;
};

// One stored call: a public method of the action type and one argument per parameter.
class TweenFunc {
 public:
  std::string _funcName;
  std::vector<FuncParam> _params;

  bool isValid() const { return !_funcName.empty(); }
  const std::string& funcName() const { return _funcName; }
  int paramsCount() const { return static_cast<int>(_params.size()); }
  // Null for an index outside the list.
  FuncParam* GetParam(int index);
};

// One stored action: the qualified name of an action type and the calls that configure it.
class TweenActionSerialized {
 public:
  std::string _typename;
  std::vector<TweenFunc> _funcs;

  int funcCount() const { return static_cast<int>(_funcs.size()); }
  // Null for an index outside the list.
  TweenFunc* GetFunc(int index);
  void AddFunc(TweenFunc func) { _funcs.push_back(std::move(func)); }
  // Removes the first call of that method name; false when there is none.
  bool RemoveFunc(std::string_view funcName);
};
using TweenActionPtr = std::shared_ptr<TweenActionSerialized>;

// A named event of a preset at a clock time; players route it to the handler of that name.
class TweenEventSender {
 public:
  float _time = 0;
  std::string _eventName;

  float time() const { return _time; }
  void set_time(float t) { _time = t; }
  const std::string& eventName() const { return _eventName; }
};
using TweenEventSenderPtr = std::shared_ptr<TweenEventSender>;

// A player's own timed event: an editor-configured event at a clock time.
class TweenEventSerialized {
 public:
  float _time = 0;
  EventList _event;

  float time() const { return _time; }
  EventList& evt() { return _event; }
  void Invoke() const { _event.Invoke(); }
};
using TweenEventPtr = std::shared_ptr<TweenEventSerialized>;

// A shared preset: settings, actions and named events.
class TweenSerialized {
 public:
  float _duration = 1;
  EaseFuncSelector _ease;
  float _delay = 0;
  TweenMode _mode = TweenMode::Once;
  float _timeScale = 1;
  std::vector<TweenActionPtr> _actions;
  std::vector<TweenEventSenderPtr> _events;

  float duration() const { return _duration; }
  float delay() const { return _delay; }
  TweenMode tweenMode() const { return _mode; }
  float timeScale() const { return _timeScale; }
  EaseFunction easeFunction() const { return _ease.func(); }
  int actionCount() const { return static_cast<int>(_actions.size()); }
  int eventSenderCount() const { return static_cast<int>(_events.size()); }
  TweenActionPtr GetAction(int index) const;
  void AddAction(TweenActionPtr action);
  bool RemoveAction(const TweenActionPtr& action);
  TweenEventSenderPtr GetEventSender(int index) const;
  void AddEventSender(TweenEventSenderPtr sender);
  bool RemoveEventSender(const TweenEventSenderPtr& sender);
};

// The data asset that holds a shared preset.
class TweenDataObject final : public engine::DataAsset {
 public:
  static constexpr std::string_view kAssetKind = "data";
  TweenSerialized tweenData;

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

// JSON forms of the stored records, as designer data gives them: objects with the fields above
// ({"_typename", "_funcs": [{"_funcName", "_params": [{"_typename", "_json"}]}]}); an ease is
// {"codeImplements", "funcLongName"}. Object references are not part of the text form.
void ReadActions(const nlohmann::json& list, std::vector<TweenActionPtr>& out);
nlohmann::json WriteActions(const std::vector<TweenActionPtr>& actions);
void ReadEase(const nlohmann::json& value, EaseFuncSelector& out);

}  // namespace qv::UAnimation
