/*
 * Converts stored call arguments to and from run-time values, and makes the stored calls on
 * actions. Type names go through Resolve, which GetType and GetActionType share. InvokeAt uses the
 * values already in the parameters and does not read their stored text, so ReadValue has to fill
 * them first. Failed reads and calls are logged rather than thrown, so one bad entry does not stop
 * the caller.
 */
#include "anim/players/tween_internal_util.h"

#include <any>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/log.h"

namespace qv::UAnimation {

namespace {

using UDesign::PersistedType;

// Strips spaces only, not tabs, and returns a view into the same characters, so the original text
// must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The type the name gives through `find(module, fullName)`: in the module it names, then in the
// program's own modules. A name without a module is only looked up in those.
template <class T, class Find>
const T* Resolve(std::string_view qualifiedName, Find find) {
  // An empty name gives null without a log line.
  if (qualifiedName.empty()) return nullptr;
  // For "UAnimation.MoveTo, qv, x" the first comma is at 17: the name is "UAnimation.MoveTo" and
  // the module, cut at the next comma, is "qv". With no comma, first is npos and substr takes the
  // whole text as the name.
  const size_t first = qualifiedName.find(TweenInternalUtil::_sepa);
  const std::string_view fullName = Trim(qualifiedName.substr(0, first));
  if (first != std::string_view::npos) {
    std::string_view module = qualifiedName.substr(first + 1);
    module = Trim(module.substr(0, module.find(TweenInternalUtil::_sepa)));
    if (const T* t = find(module, fullName)) return t;
  }
  for (const std::string& fallback : UDesign::TypeInternalUtil::_assemblys)
    if (const T* t = find(fallback, fullName)) return t;
  engine::Debug::LogError("Cant find type witht name = " + std::string(qualifiedName));
  return nullptr;
}

}  // namespace

const PersistedType* TweenInternalUtil::GetType(std::string_view fullName) {
  return Resolve<PersistedType>(fullName, &UDesign::TypeInternalUtil::Find);
}

const TweenActionType* TweenInternalUtil::GetActionType(std::string_view fullName) {
  return Resolve<TweenActionType>(fullName, &TweenActionType::Find);
}

void TweenInternalUtil::ReadValue(FuncParam& param) {
  // Cleared first, so that a failed read leaves no value from an earlier one.
  param.value.reset();
  const PersistedType* type = GetType(param._typename);
  if (type == nullptr) return;
  try {
    switch (type->kind) {
      case PersistedType::Kind::EngineObject:
        // An empty reference still counts as a value here, so InvokeAt passes it on instead of
        // skipping the call.
        param.value = param._refValue;
        return;
      case PersistedType::Kind::Text:
        // The text is stored as a JSON string with its quotes: "abc" in quotes reads as abc, while
        // bare abc throws and is logged below.
        param.value = nlohmann::json::parse(param._json).get<std::string>();
        return;
      case PersistedType::Kind::Primitive:
      case PersistedType::Kind::Record:
        param.value = type->parse(param._json);
        return;
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError("stored value of " + param._typename + " does not read: \"" + param._json + "\" (" +
                            e.what() + ")");
  }
}

void TweenInternalUtil::WriteValue(FuncParam& param) {
  if (!param.value.has_value()) return;
  const PersistedType* type = GetType(param._typename);
  if (type == nullptr) return;
  try {
    switch (type->kind) {
      case PersistedType::Kind::EngineObject:
        // any_cast needs exactly Ref<engine::Object>; a Ref to a derived type throws. The throw
        // comes before the assignment, so the stored reference is kept.
        param._refValue = std::any_cast<const engine::Ref<engine::Object>&>(param.value);
        return;
      case PersistedType::Kind::Text:
        // dump adds the quotes and escapes that ReadValue expects.
        param._json = nlohmann::json(std::any_cast<const std::string&>(param.value)).dump();
        return;
      case PersistedType::Kind::Primitive:
      case PersistedType::Kind::Record:
        param._json = type->format(param.value);
        return;
    }
  } catch (const std::bad_any_cast&) {
    engine::Debug::LogError("stored value of " + param._typename + " kept: the value is of another type");
  }
}

bool TweenInternalUtil::InvokeAt(const TweenActionType& type, IAction& action, const TweenFunc& func) {
  // Filled in step: parameters picks the overload, values supplies its arguments, both in stored
  // order.
  std::vector<std::type_index> parameters;
  std::vector<std::any> values;
  for (const FuncParam& param : func._params) {
    const PersistedType* paramType = GetType(param._typename);
    // One missing argument drops the whole call, before the action is touched.
    if (paramType == nullptr || !param.value.has_value()) {
      engine::Debug::LogError("stored call " + type.fullName() + "." + func._funcName + " skipped: argument " +
                              param._typename + " has no value");
      return false;
    }
    parameters.push_back(paramType->parameter);
    values.push_back(param.value);
  }
  const TweenActionType::Setter* setter = type.FindSetter(func._funcName, parameters);
  if (setter == nullptr) {
    engine::Debug::LogError("stored call skipped: " + type.fullName() + " has no method " + func._funcName +
                            " of these parameter types");
    return false;
  }
  // Catches a wrong value type or argument count from the closure as well as what the setter
  // itself throws.
  try {
    setter->call(action, values);
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what());
    engine::Debug::LogError("stored call failed: " + type.fullName() + "." + func._funcName);
    return false;
  }
}

}  // namespace qv::UAnimation
