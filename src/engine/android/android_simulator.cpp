/*
 * Plays the Java side in memory: a class is a table of C++ bodies keyed by method name and
 * signature, and java.util.HashMap is built in. Set-up calls fill the table; CallStatic then finds
 * the method, records the call and runs the body. Maps live in maps_ and are named by ids counted
 * from 1, which NewObject hands out and MapOf and MapContents resolve.
 */
#include "engine/android/android_simulator.h"

#include <stdexcept>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

namespace {

constexpr std::string_view kHashMap = "java.util.HashMap";

// Gives what follows the closing bracket: "(I)Z" yields "Z".
std::string_view ResultCode(std::string_view signature) { return signature.substr(signature.rfind(')') + 1); }

// What a lenient class answers for a method it does not define.
JavaValue EmptyResult(std::string_view signature) {
  // Each value has the C++ type that matches its code, so the caller can read it as the result it
  // asked for. Object results have no empty value and throw.
  const std::string_view code = ResultCode(signature);
  if (code == "V") return JavaValue();
  if (code == "Z") return false;
  if (code == "I") return int32_t{0};
  if (code == "J") return int64_t{0};
  if (code == "D") return 0.0;
  if (code == JavaTypeCode(JavaType::String)) return std::string();
  throw AndroidJavaException("java.lang.NoSuchMethodError", "no empty value for result " + std::string(code));
}

// Being noreturn, it can end a function that must return a value, as in CallInstance.
[[noreturn]] void NoSuchMethod(std::string_view where, std::string_view method, std::string_view signature) {
  throw AndroidJavaException("java.lang.NoSuchMethodError",
                             std::string(where) + "." + std::string(method) + std::string(signature));
}

}  // namespace

AndroidSimulator::AndroidSimulator(Engine&) {}

AndroidSimulator& AndroidSimulator::Current() { return Engine::Current().Module<AndroidSimulator>(); }

// Creates the class when it is new; one already defined keeps its methods and its lenient flag.
void AndroidSimulator::DefineClass(const std::string& className) { classes_[className]; }

void AndroidSimulator::DefineLenientClass(const std::string& className) { classes_[className].lenient = true; }

// Handles made earlier keep the name, and their next static call then raises NoClassDefFoundError.
void AndroidSimulator::RemoveClass(const std::string& className) { classes_.erase(className); }

void AndroidSimulator::DefineStaticMethod(const std::string& className, const std::string& method,
                                          const std::string& signature, StaticMethod body) {
  // Defines the class too when needed. Overloads are separate entries because the signature is
  // part of the key; the same name and signature replace the old body.
  classes_[className].methods[{method, signature}] = std::move(body);
}

void AndroidSimulator::SetStaticResult(const std::string& className, const std::string& method,
                                       const std::string& signature, JavaValue result) {
  // The result is not compared with the signature here; a mismatch shows when the method is
  // called.
  DefineStaticMethod(className, method, signature, [result](const std::vector<JavaValue>&) { return result; });
}

void AndroidSimulator::SetStaticAnswer(const std::string& className, const std::string& method,
                                       const std::string& signature, JavaValue result,
                                       std::vector<PlatformMessage> answers) {
  DefineStaticMethod(className, method, signature, [result, answers](const std::vector<JavaValue>&) {
    // The answers are sent in list order from within the call, before its result is returned.
    for (const PlatformMessage& answer : answers)
      PlatformMessages::Current().Send(answer.target, answer.receiver, answer.text);
    return result;
  });
}

void AndroidSimulator::SetStaticThrows(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::string& javaClass,
                                       const std::string& message) {
  // The return type is spelled out because a body that only throws would be deduced as void and
  // would not fit StaticMethod.
  DefineStaticMethod(className, method, signature, [javaClass, message](const std::vector<JavaValue>&) -> JavaValue {
    throw AndroidJavaException(javaClass, message);
  });
}

const AndroidSimulator::MapEntries& AndroidSimulator::MapContents(const JavaObjectRef& map) const {
  // Id 1 is the first entry, so 0 names no map.
  if (map.id < 1 || map.id > static_cast<int64_t>(maps_.size())) throw std::out_of_range("no such Java map object");
  return maps_[static_cast<size_t>(map.id - 1)];
}

bool AndroidSimulator::FindClass(const std::string& className) {
  // Failed look-ups count as well.
  ++class_lookups_;
  return className == kHashMap || classes_.contains(className);
}

JavaValue AndroidSimulator::CallStatic(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<JavaValue>& args) {
  auto cls = classes_.find(className);
  if (cls == classes_.end()) throw AndroidJavaException("java.lang.NoClassDefFoundError", className);
  auto found = cls->second.methods.find({method, signature});
  // Thrown before the call is recorded, so only calls to a defined method or a lenient class enter
  // the record.
  if (found == cls->second.methods.end() && !cls->second.lenient)
    NoSuchMethod("static " + className, method, signature);

  // Recorded before the body runs: a call whose body throws is still listed, and calls made from
  // within the body come after it.
  Call& call = calls_.emplace_back(Call{className, method, signature, args, {}});
  for (const JavaValue& arg : args)
    if (arg.type() == JavaType::Object && arg.AsObject().className == kHashMap)
      call.maps.push_back(MapOf(arg.AsObject()));
  if (found == cls->second.methods.end()) return EmptyResult(signature);

  // Copied: the body may redefine its own method while it runs.
  StaticMethod body = found->second;
  JavaValue result = body(args);
  // A result that does not fit is a set-up error, not a Java failure, hence the different
  // exception: an int32_t answer for "()Z" gives "I" against "Z".
  if (JavaTypeCode(result) != ResultCode(signature))
    throw std::logic_error("simulated " + className + "." + method + signature + " answered the wrong type");
  return result;
}

JavaObjectRef AndroidSimulator::NewObject(const std::string& className, const std::string& signature,
                                          const std::vector<JavaValue>&) {
  // HashMap is the one class that can be constructed; a defined class fails for want of a
  // constructor, an undefined one for want of the class.
  if (className != kHashMap) {
    if (!classes_.contains(className)) throw AndroidJavaException("java.lang.ClassNotFoundException", className);
    NoSuchMethod(className, "<init>", signature);
  }
  if (signature != "()V") NoSuchMethod(className, "<init>", signature);
  maps_.emplace_back();
  // The size after adding is the new id, so the first map gets 1 and lies at index 0.
  return JavaObjectRef{static_cast<int64_t>(maps_.size()), className};
}

JavaValue AndroidSimulator::CallInstance(const JavaObjectRef& object, const std::string& method,
                                         const std::string& signature, const std::vector<JavaValue>& args) {
  MapEntries& map = MapOf(object);
  if (method == "clear" && signature == "()V") {
    map.clear();
    return JavaValue();
  }
  // The signature is built from the arguments, so a match also means there are two of them, both
  // strings.
  if (method == "put" && signature == "(Ljava/lang/String;Ljava/lang/String;)V") {
    const std::string key = args[0].AsString();
    // A linear search keeps the entries in the order of their first put: a=1, b=2, a=3 leaves a=3,
    // b=2.
    for (auto& [k, v] : map) {
      if (k == key) {
        v = args[1].AsString();
        return JavaValue();
      }
    }
    map.emplace_back(key, args[1].AsString());
    return JavaValue();
  }
  NoSuchMethod(object.className, method, signature);
}

AndroidSimulator::MapEntries& AndroidSimulator::MapOf(const JavaObjectRef& object) {
  // Raised as a Java exception, because the reference comes from a caller of the bridge;
  // MapContents reports a bad id as std::out_of_range instead.
  if (object.className != kHashMap || object.id < 1 || object.id > static_cast<int64_t>(maps_.size()))
    throw AndroidJavaException("java.lang.NullPointerException", "no such object");
  return maps_[static_cast<size_t>(object.id - 1)];
}

}  // namespace engine
