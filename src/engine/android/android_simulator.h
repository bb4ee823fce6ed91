// The in-process stand-in for the Android runtime behind the Java bridge: the Java classes and
// static methods that exist, what each method answers, and a record of the calls made. Tests
// script it; with nothing defined every class is missing, as on a device without the SDK.
// One per engine (Engine::Module); main thread only.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/android/java_value.h"

namespace engine {

class Engine;

class AndroidSimulator {
 public:
  // The body of a static method: gets the arguments, returns the result (a JavaValue of the
  // signature's result type; void for "V"), or throws AndroidJavaException.
  using StaticMethod = std::function<JavaValue(const std::vector<JavaValue>& args)>;

  struct Call {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<JavaValue> args;
  };

  explicit AndroidSimulator(Engine& engine);
  // The current engine's simulator.
  static AndroidSimulator& Current();

  // Makes a class exist (with no methods yet).
  void DefineClass(const std::string& className);
  // Defines or replaces a static method of a class (making the class exist). `signature` is in
  // JNI form, for example "(Ljava/lang/String;Z)Z".
  void DefineStaticMethod(const std::string& className, const std::string& method, const std::string& signature,
                          StaticMethod body);
  // A static method that always answers `result`.
  void SetStaticResult(const std::string& className, const std::string& method, const std::string& signature,
                       JavaValue result);
  // A static method that always raises the Java exception `javaClass` with `message`.
  void SetStaticThrows(const std::string& className, const std::string& method, const std::string& signature,
                       const std::string& javaClass, const std::string& message);

  // Every call that reached a defined method, oldest first (also those that raised).
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // How many times the bridge looked a class up by name.
  int classLookups() const { return class_lookups_; }

  // --- used by the bridge -------------------------------------------------------------------
  // Whether the class exists; counts as a look-up.
  bool FindClass(const std::string& className);
  // Runs the method found by class, name and signature; a missing class raises
  // java.lang.NoClassDefFoundError, a missing method java.lang.NoSuchMethodError.
  JavaValue CallStatic(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<JavaValue>& args);

 private:
  using MethodKey = std::pair<std::string, std::string>;  // name, signature
  std::map<std::string, std::map<MethodKey, StaticMethod>, std::less<>> classes_;
  std::vector<Call> calls_;
  int class_lookups_ = 0;
};

}  // namespace engine
