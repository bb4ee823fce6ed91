#include "engine/android/android_simulator.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace engine {

AndroidSimulator::AndroidSimulator(Engine&) {}

AndroidSimulator& AndroidSimulator::Current() { return Engine::Current().Module<AndroidSimulator>(); }

void AndroidSimulator::DefineClass(const std::string& className) { classes_[className]; }

void AndroidSimulator::DefineStaticMethod(const std::string& className, const std::string& method,
                                          const std::string& signature, StaticMethod body) {
  classes_[className][{method, signature}] = std::move(body);
}

void AndroidSimulator::SetStaticResult(const std::string& className, const std::string& method,
                                       const std::string& signature, JavaValue result) {
  DefineStaticMethod(className, method, signature, [result](const std::vector<JavaValue>&) { return result; });
}

void AndroidSimulator::SetStaticThrows(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::string& javaClass,
                                       const std::string& message) {
  DefineStaticMethod(className, method, signature, [javaClass, message](const std::vector<JavaValue>&) -> JavaValue {
    throw AndroidJavaException(javaClass, message);
  });
}

bool AndroidSimulator::FindClass(const std::string& className) {
  ++class_lookups_;
  return classes_.contains(className);
}

JavaValue AndroidSimulator::CallStatic(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<JavaValue>& args) {
  auto cls = classes_.find(className);
  if (cls == classes_.end()) throw AndroidJavaException("java.lang.NoClassDefFoundError", className);
  auto found = cls->second.find({method, signature});
  if (found == cls->second.end())
    throw AndroidJavaException("java.lang.NoSuchMethodError", "static " + className + "." + method + signature);
  calls_.push_back({className, method, signature, args});
  // Copied: the body may redefine its own method while it runs.
  StaticMethod body = found->second;
  JavaValue result = body(args);
  const std::string_view expected = std::string_view(signature).substr(signature.rfind(')') + 1);
  if (JavaTypeCode(result.type()) != expected)
    throw std::logic_error("simulated " + className + "." + method + signature + " answered the wrong type");
  return result;
}

}  // namespace engine
