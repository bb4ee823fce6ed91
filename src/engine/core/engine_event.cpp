/*
 * Keeps and runs event calls that are described by data: a target component, a method name and at
 * most one argument held as text. ReadPersistentCalls checks the shape of each JSON entry at once,
 * but looks up objects and types in work deferred on the RefResolver, which then hands each call
 * to AddPersistentCall. CallProblem decides there whether a call is accepted; a refused one is
 * logged and left out while the others go on. InvokeCalls later runs the accepted list through the
 * type registry, skipping targets that have died.
 */
#include "engine/core/engine_event.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

namespace {

// These words serve the log messages and are also the spellings a document's "mode" is compared
// with, so changing one changes what documents may say.
const char* ModeName(PersistentListenerMode mode) {
  switch (mode) {
    case PersistentListenerMode::EventDefined:
      return "event";
    case PersistentListenerMode::Void:
      return "void";
    case PersistentListenerMode::Int:
      return "int";
    case PersistentListenerMode::Float:
      return "float";
    case PersistentListenerMode::String:
      return "string";
    case PersistentListenerMode::Bool:
      return "bool";
  }
  return "?";
}

// The match is exact, and mode is left untouched when nothing matches. A new mode must be added to
// this list as well as to ModeName, or documents cannot name it.
bool ModeFromName(const std::string& name, PersistentListenerMode& mode) {
  for (PersistentListenerMode m :
       {PersistentListenerMode::EventDefined, PersistentListenerMode::Void, PersistentListenerMode::Int,
        PersistentListenerMode::Float, PersistentListenerMode::String, PersistentListenerMode::Bool}) {
    if (name == ModeName(m)) {
      mode = m;
      return true;
    }
  }
  return false;
}

// Whether `argument` reads as the kind `mode` fixes (the registry parses it again per call).
bool ArgumentFits(PersistentListenerMode mode, const std::string& argument) {
  // The parsed values are thrown away; only whether parsing throws counts. Modes without a case of
  // their own accept any text.
  try {
    switch (mode) {
      case PersistentListenerMode::Int:
        (void)detail::ParseArgument<int>(argument);
        return true;
      case PersistentListenerMode::Float:
        (void)detail::ParseArgument<float>(argument);
        return true;
      case PersistentListenerMode::Bool:
        (void)detail::ParseArgument<bool>(argument);
        return true;
      default:
        return true;
    }
  } catch (const std::exception&) {
    return false;
  }
}

std::string Describe(const Component* c) {
  return c != nullptr && c->gameObject() != nullptr ? "\"" + c->gameObject()->name() + "\"" : "a missing object";
}

// One call of a document, its target not yet found.
struct PendingCall {
  std::string id;
  std::string type;
  std::string method;
  PersistentListenerMode mode = PersistentListenerMode::Void;
  // Kept as text whatever the mode; stays empty for Void and EventDefined.
  std::string argument;
};

// The argument of a document call as text, by the mode's kind; false when it is of another kind.
bool ArgumentOf(const nlohmann::json& value, PersistentListenerMode mode, std::string& out) {
  switch (mode) {
    case PersistentListenerMode::Void:
    case PersistentListenerMode::EventDefined:
      // Neither mode takes an argument from the document: Void has none and EventDefined gets its
      // own at invocation, so a written value is refused.
      return value.is_null();
    case PersistentListenerMode::Int:
      // The JSON type decides, not the value: 5 is accepted, while 5.0 is parsed as a
      // floating-point number and refused.
      if (!value.is_number_integer() || !JsonNumberFits<int>(value)) return false;
      out = std::to_string(value.get<int>());
      return true;
    case PersistentListenerMode::Float:
      // Integers count as numbers here, so 3 with the mode "float" is accepted.
      if (!value.is_number() || !JsonNumberFits<float>(value)) return false;
      return detail::ArgumentText(value.get<float>(), out);
    case PersistentListenerMode::String:
      if (!value.is_string()) return false;
      out = value.get<std::string>();
      return true;
    case PersistentListenerMode::Bool:
      if (!value.is_boolean()) return false;
      return detail::ArgumentText(value.get<bool>(), out);
  }
  return false;
}

PersistentListenerMode InferredMode(const nlohmann::json& argument) {
  if (argument.is_null()) return PersistentListenerMode::Void;
  if (argument.is_boolean()) return PersistentListenerMode::Bool;
  // Must come before the is_number test, which is also true for integers: 3 gives Int and 3.5
  // gives Float.
  if (argument.is_number_integer()) return PersistentListenerMode::Int;
  if (argument.is_number()) return PersistentListenerMode::Float;
  // Arrays and objects end up here too; ArgumentOf then refuses them because they are not strings.
  // EventDefined is never inferred, so a document has to write "event".
  return PersistentListenerMode::String;
}

// The call at `index` of a document, or the reason it cannot be read.
std::string ReadCall(const nlohmann::json& call, PendingCall& out) {
  // An empty result means success. On failure out may be partly filled, so the caller must drop
  // it.
  if (!call.is_object()) return "a call must be an object";
  const auto target = call.find("target");
  // The tests run from left to right, each making the next one valid; on a const object,
  // operator[] with a missing key is undefined, hence contains first.
  if (target == call.end() || !target->is_object() || !target->contains("ref") || !(*target)["ref"].is_string())
    return "\"target\" must be {\"ref\": \"<object id>\"}";
  out.id = (*target)["ref"].get<std::string>();
  const auto type = call.find("component");
  const auto method = call.find("method");
  if (type == call.end() || !type->is_string() || type->get<std::string>().empty())
    return "\"component\" must name a type";
  if (method == call.end() || !method->is_string() || method->get<std::string>().empty())
    return "\"method\" must name a method";
  out.type = type->get<std::string>();
  out.method = method->get<std::string>();
  // A missing argument and an explicit null read the same, and without a mode both give Void.
  const nlohmann::json argument = call.value("argument", nlohmann::json());
  if (const auto mode = call.find("mode"); mode != call.end()) {
    if (!mode->is_string() || !ModeFromName(mode->get<std::string>(), out.mode))
      return "\"mode\" must be one of void, event, int, float, string, bool";
  } else {
    out.mode = InferredMode(argument);
  }
  if (!ArgumentOf(argument, out.mode, out.argument))
    return std::string("the argument does not fit the mode \"") + ModeName(out.mode) + "\"";
  return {};
}

}  // namespace

Component* EngineEventBase::GetPersistentTarget(int index) const {
  // calls_ is null until the first call is added, so the range test has to come before the
  // dereference. Null is also the answer for a target destroyed since it was wired.
  if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
  return (*calls_)[static_cast<size_t>(index)].target.get();
}

std::string EngineEventBase::GetPersistentMethodName(int index) const {
  if (index < 0 || index >= GetPersistentEventCount()) return {};
  return (*calls_)[static_cast<size_t>(index)].method;
}

bool EngineEventBase::AddPersistentCall(Component* target, const std::string& method, PersistentListenerMode mode,
                                        const std::string& argument) {
  // A null target and an unregistered type share the failure branch below; the message gives the
  // second reason only when there is a target.
  const TypeInfo* type = target != nullptr ? TypeRegistry::TypeOf(*target) : nullptr;
  if (type == nullptr) {
    Debug::LogError("engine event: " + method + " on " + Describe(target) +
                    (target == nullptr ? "" : ": its type is not registered") + "; the call is left out");
    return false;
  }
  return AddPersistentCall(target, *type, method, mode, argument);
}

std::string EngineEventBase::CallProblem(const Component* target, const TypeInfo& type, const std::string& method,
                                         PersistentListenerMode mode, const std::string& argument) const {
  // The null test comes first because the other two read the target. ReadPersistentCalls also
  // calls this method, to log the same reason with the place in the document.
  if (target == nullptr || target->destroyed() || !type.Matches(*target))
    return "the target is missing or is no " + type.name();
  if (!type.HasMethod(method)) return "no such registered method";
  if (mode == PersistentListenerMode::EventDefined && !passesArgument())
    return "the event has no argument such a method can take";
  if (!ArgumentFits(mode, argument)) return "\"" + argument + "\" is no " + ModeName(mode);
  return {};
}

bool EngineEventBase::AddPersistentCall(Component* target, const TypeInfo& type, const std::string& method,
                                        PersistentListenerMode mode, const std::string& argument) {
  if (const std::string problem = CallProblem(target, type, method, mode, argument); !problem.empty()) {
    Debug::LogError("engine event: " + type.name() + "." + method + " on " + Describe(target) + ": " + problem +
                    "; the call is left out");
    return false;
  }
  // Void and EventDefined keep an empty argument list; for the others the text becomes its single
  // entry.
  Call call{target, &type, method, mode, {}};
  if (mode != PersistentListenerMode::Void && mode != PersistentListenerMode::EventDefined)
    call.arguments.push_back(argument);
  // The list is copied, extended and swapped in, never changed in place. With two calls wired, a
  // third makes a new list of three, and whoever still holds the old pointer goes on seeing two.
  auto next = calls_ ? std::make_shared<std::vector<Call>>(*calls_) : std::make_shared<std::vector<Call>>();
  next->push_back(std::move(call));
  calls_ = std::move(next);
  return true;
}

// The list pointer must not be null. The argument may be: an EventDefined call then receives an
// empty string.
void EngineEventBase::InvokeCalls(const Calls& calls, const std::string* argument) {
  for (const Call& call : *calls) {
    Component* target = call.target.get();
    if (target == nullptr) continue;  // destroyed since it was wired
    // Caught inside the loop, so a call that throws is logged and the following ones still run.
    try {
      if (call.mode == PersistentListenerMode::EventDefined) {
        call.type->Invoke(*target, call.method, {argument != nullptr ? *argument : std::string()});
      } else {
        call.type->Invoke(*target, call.method, call.arguments);
      }
    } catch (const std::exception& e) {
      Debug::LogError("engine event: " + call.type->name() + "." + call.method + " on " + Describe(target) +
                      " failed: " + e.what());
    }
  }
}

void ReadPersistentCalls(const nlohmann::json& calls, RefResolver& refs, std::string where,
                         std::function<EngineEventBase*()> find) {
  // Only a value that is no array throws; a malformed entry is logged with its index and skipped.
  if (!calls.is_array()) throw std::invalid_argument("expected an array of persistent calls");
  std::vector<PendingCall> pending;
  for (size_t i = 0; i < calls.size(); ++i) {
    PendingCall call;
    const std::string problem = ReadCall(calls[i], call);
    if (!problem.empty()) {
      Debug::LogError(where + "[" + std::to_string(i) + "]: " + problem + "; the call is left out");
      continue;
    }
    pending.push_back(std::move(call));
  }
  if (pending.empty()) return;
  // The lambda owns the calls, the finder and the location text, since it may outlive this
  // function. The event is asked for only when it runs, and a null answer drops the calls.
  refs.Defer([find = std::move(find), pending = std::move(pending), where = std::move(where)](const RefResolver& r) {
    EngineEventBase* event = find();
    if (event == nullptr) return;
    for (const PendingCall& call : pending) {
      const std::string at = where + " -> " + call.type + "." + call.method + ": ";
      GameObject* go = r.Lookup(call.id);
      const TypeInfo* type = TypeRegistry::Find(call.type);
      if (go == nullptr) {
        Debug::LogError(at + "no object \"" + call.id + "\" in the document; the call is left out");
        continue;
      }
      if (type == nullptr) {
        Debug::LogError(at + "no registered type \"" + call.type + "\"; the call is left out");
        continue;
      }
      Component* target = nullptr;
      // The first live match in component order wins, so a second component of the same type on
      // the object cannot be reached from a document.
      for (const auto& c : go->components())
        if (!c->destroyed() && type->Matches(*c)) {
          target = c.get();
          break;
        }
      if (target == nullptr) {
        Debug::LogError(at + "\"" + go->name() + "\" has no " + call.type + "; the call is left out");
        continue;
      }
      // Checked here so that the log names the place in the document; AddPersistentCall repeats
      // the check and would log without it.
      if (const std::string problem = event->CallProblem(target, *type, call.method, call.mode, call.argument);
          !problem.empty()) {
        Debug::LogError(at + problem + "; the call is left out");
        continue;
      }
      event->AddPersistentCall(target, *type, call.method, call.mode, call.argument);
    }
  });
}

}  // namespace engine
