// The in-process stand-in for the Android runtime behind the Java bridge: the Java classes and
// static methods that exist, what each method answers (at once, and later as platform result
// messages), the Java objects made through the bridge, and a record of the calls made. Tests
// and the demo script it; with nothing defined every class is missing, as on a device without
// the SDK. The one Java class it brings along is java.util.HashMap (constructor "()V",
// "clear" "()V" and "put" with two Strings, "(Ljava/lang/String;Ljava/lang/String;)V").
// One per engine (Engine::Module); main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/android/java_value.h"
#include "engine/android/platform_messages.h"

namespace engine {

class Engine;

class AndroidSimulator {
 public:
  // The body of a static method: gets the arguments, returns the result (a JavaValue of the
  // signature's result type; void for "V"), or throws AndroidJavaException. It may send
  // platform result messages; they arrive from the next frame on.
  using StaticMethod = std::function<JavaValue(const std::vector<JavaValue>& args)>;
  using MapEntries = std::vector<std::pair<std::string, std::string>>;

  struct Call {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<JavaValue> args;
    // The contents of each map object among the arguments, in argument order, as they were
    // during the call (the Java side copies what it needs before returning).
    std::vector<MapEntries> maps;
  };

  explicit AndroidSimulator(Engine& engine);
  // The current engine's simulator.
  static AndroidSimulator& Current();

  // Makes a class exist (with no methods yet).
  void DefineClass(const std::string& className);
  // Makes a class exist that takes every call: a method it does not define answers the empty
  // value of the signature's result type (false, 0, 0.0, an empty String or nothing).
  void DefineLenientClass(const std::string& className);
  // Makes a class missing again.
  void RemoveClass(const std::string& className);
  // Defines or replaces a static method of a class (making the class exist). `signature` is in
  // JNI form, for example "(Ljava/lang/String;Z)Z".
  void DefineStaticMethod(const std::string& className, const std::string& method, const std::string& signature,
                          StaticMethod body);
  // A static method that always answers `result`.
  void SetStaticResult(const std::string& className, const std::string& method, const std::string& signature,
                       JavaValue result);
  // A static method that answers `result` and then sends `answers`, in order, as platform
  // result messages.
  void SetStaticAnswer(const std::string& className, const std::string& method, const std::string& signature,
                       JavaValue result, std::vector<PlatformMessage> answers);
  // A static method that always raises the Java exception `javaClass` with `message`.
  void SetStaticThrows(const std::string& className, const std::string& method, const std::string& signature,
                       const std::string& javaClass, const std::string& message);

  // Every static call that reached a method, oldest first (also those that raised).
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // How many times the bridge looked a class up by name.
  int classLookups() const { return class_lookups_; }
  // How many Java objects the bridge has made.
  int objectsMade() const { return static_cast<int>(maps_.size()); }
  // The entries of a java.util.HashMap made through the bridge, in the order first put.
  const MapEntries& MapContents(const JavaObjectRef& map) const;

  // --- used by the bridge -------------------------------------------------------------------
  // Whether the class exists; counts as a look-up.
  bool FindClass(const std::string& className);
  // Runs the method found by class, name and signature; a missing class raises
  // java.lang.NoClassDefFoundError, a missing method java.lang.NoSuchMethodError.
  JavaValue CallStatic(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<JavaValue>& args);
  // Runs the constructor of `className` with `signature`.
  JavaObjectRef NewObject(const std::string& className, const std::string& signature,
                          const std::vector<JavaValue>& args);
  // Runs an instance method of an object made by NewObject.
  JavaValue CallInstance(const JavaObjectRef& object, const std::string& method, const std::string& signature,
                         const std::vector<JavaValue>& args);

 private:
  using MethodKey = std::pair<std::string, std::string>;  // name, signature
  struct JavaClass {
    std::map<MethodKey, StaticMethod> methods;
    bool lenient = false;
  };
  MapEntries& MapOf(const JavaObjectRef& object);

  std::map<std::string, JavaClass, std::less<>> classes_;
  std::vector<Call> calls_;
  std::vector<MapEntries> maps_;  // java.util.HashMap objects; id = index + 1
  int class_lookups_ = 0;
};

}  // namespace engine
