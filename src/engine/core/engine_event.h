// Engine events: what components expose (a button's click, a slider's value change) and
// designers wire. An event holds two kinds of listener and calls them in this order:
//  - persistent calls, stored in scene and template documents: a target component of the
//    document, a method registered for its type in the type registry and an argument (none, a
//    fixed int, float, text or bool, or the event's own argument). Designer data comes from
//    bundles, so nothing else can be called: the method is looked up among the registered ones
//    only, and a call that fails is logged and skipped;
//  - run-time listeners added by code, optionally under a key that removes them again.
// EngineEvent<> carries no argument, EngineEvent<T> one (int, float, text, bool, a vector or a
// record). An invocation runs the listeners present when it started, whatever they add, remove
// or destroy - the event itself included. Main thread only.
//
// Document form of an event field: an array of calls,
//   [{"target": {"ref": "<object id>"}, "component": "<registered type>", "method": "<name>",
//     "mode": "void" | "event" | "int" | "float" | "string" | "bool", "argument": <value>}]
// "mode" may be left out: no argument means "void", an argument its JSON kind ("int" for whole
// numbers); "event" passes the event's own argument (events of vectors and records have none
// that a registered method can take).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class RefResolver;
class TypeInfo;

// The argument a persistent call passes.
enum class PersistentListenerMode { EventDefined = 0, Void = 1, Int = 3, Float = 4, String = 5, Bool = 6 };

namespace detail {
// The text a registered method reads for an event argument of type T (the form the registry's
// argument parsing takes); false for types no registered method can take.
inline bool ArgumentText(int v, std::string& out) {
  out = std::to_string(v);
  return true;
}
inline bool ArgumentText(float v, std::string& out) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  out = buffer;
  return true;
}
inline bool ArgumentText(bool v, std::string& out) {
  out = v ? "true" : "false";
  return true;
}
inline bool ArgumentText(const std::string& v, std::string& out) {
  out = v;
  return true;
}
template <class T>
constexpr bool kHasArgumentText =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, std::string>;
}  // namespace detail

class EngineEventBase {
 public:
  EngineEventBase() = default;
  EngineEventBase(const EngineEventBase&) = delete;
  EngineEventBase& operator=(const EngineEventBase&) = delete;
  virtual ~EngineEventBase() = default;

  int GetPersistentEventCount() const { return calls_ ? static_cast<int>(calls_->size()) : 0; }
  // The target of call `index` (null outside the list or once destroyed) and its method name
  // (empty outside the list).
  Component* GetPersistentTarget(int index) const;
  std::string GetPersistentMethodName(int index) const;
  // Adds a persistent call, as loading does. False (logged) when the target is missing, its type
  // has no registered method of that name, the argument does not read as the mode's kind, or
  // the mode passes an argument this event has not.
  bool AddPersistentCall(Component* target, const std::string& method, PersistentListenerMode mode,
                         const std::string& argument = {});
  // The same with the method of `type`, a registered type the target is (a base of its own).
  bool AddPersistentCall(Component* target, const TypeInfo& type, const std::string& method,
                         PersistentListenerMode mode, const std::string& argument = {});

  // Why such a persistent call cannot be added (empty when it can).
  std::string CallProblem(const Component* target, const TypeInfo& type, const std::string& method,
                          PersistentListenerMode mode, const std::string& argument) const;

  // Run-time listeners only: persistent calls stay.
  virtual void RemoveAllListeners() = 0;
  virtual int runtimeListenerCount() const = 0;

 protected:
  struct Call {
    Ref<Component> target;
    const TypeInfo* type = nullptr;
    std::string method;
    PersistentListenerMode mode = PersistentListenerMode::Void;
    std::vector<std::string> arguments;  // the fixed argument, or none
  };
  using Calls = std::shared_ptr<const std::vector<Call>>;

  // Whether persistent calls may pass the event's own argument.
  virtual bool passesArgument() const = 0;
  // Runs the persistent calls of `calls`; `argument` is the event argument's text (EventDefined).
  static void InvokeCalls(const Calls& calls, const std::string* argument);
  const Calls& calls() const { return calls_; }

 private:
  Calls calls_;
};

template <class... A>
class EngineEvent : public EngineEventBase {
  static_assert(sizeof...(A) <= 1, "an engine event carries at most one argument");

 public:
  using Listener = std::function<void(A...)>;

  // Adds a run-time listener; a non-null `key` names it for RemoveListener (owners pass
  // themselves, callback bridges their callback's identity).
  void AddListener(Listener listener, const void* key = nullptr) {
    auto next = listeners_ ? std::make_shared<std::vector<Entry>>(*listeners_) : std::make_shared<std::vector<Entry>>();
    next->push_back({std::move(listener), key});
    listeners_ = std::move(next);
  }
  // Removes every run-time listener added under `key`.
  void RemoveListener(const void* key) {
    if (!listeners_ || key == nullptr) return;
    auto next = std::make_shared<std::vector<Entry>>(*listeners_);
    std::erase_if(*next, [key](const Entry& e) { return e.key == key; });
    listeners_ = std::move(next);
  }
  void RemoveAllListeners() override { listeners_.reset(); }
  int runtimeListenerCount() const override { return listeners_ ? static_cast<int>(listeners_->size()) : 0; }

  // Persistent calls first, then the run-time listeners, each in the order added.
  void Invoke(A... args) {
    // Both lists are taken before anything runs: listeners may destroy this event.
    const Calls persistent = calls();
    const std::shared_ptr<const std::vector<Entry>> runtime = listeners_;
    if (persistent) InvokePersistent(persistent, args...);
    if (runtime)
      for (const Entry& e : *runtime) e.listener(args...);
  }

 protected:
  bool passesArgument() const override {
    if constexpr (sizeof...(A) == 0) {
      return false;
    } else {
      return (detail::kHasArgumentText<std::decay_t<A>> && ...);
    }
  }

 private:
  struct Entry {
    Listener listener;
    const void* key;
  };

  static void InvokePersistent(const Calls& persistent, const A&... args) {
    if constexpr (sizeof...(A) == 1 && (detail::kHasArgumentText<std::decay_t<A>> && ...)) {
      std::string text;
      (detail::ArgumentText(args, text), ...);
      InvokeCalls(persistent, &text);
    } else {
      InvokeCalls(persistent, nullptr);
    }
  }

  std::shared_ptr<const std::vector<Entry>> listeners_;
};

// Reads a document's persistent calls into the event that `find` gives (null once its owner is
// gone): shapes are checked now (a bad one throws std::invalid_argument), targets once the
// document's references resolve; a call that cannot be made is logged against `where` and left
// out.
void ReadPersistentCalls(const nlohmann::json& calls, RefResolver& refs, std::string where,
                         std::function<EngineEventBase*()> find);

}  // namespace engine
