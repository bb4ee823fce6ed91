// A Java object made through the bridge (the platform SDK passes maps as java.util.HashMap
// objects). Making one runs the class's constructor on the Java side; calls find the instance
// method by name and the JNI signature of the arguments and the expected result. The object
// lives on the Java side for as long as the runtime does; this handle only names it. Failures
// on the Java side reach the caller as engine::AndroidJavaException. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/android/android_java_class.h"
#include "engine/android/java_value.h"

namespace engine {

class AndroidJavaObject {
 public:
  // Runs the constructor of `className` that takes `args`. Raises AndroidJavaException
  // (java.lang.ClassNotFoundException, java.lang.NoSuchMethodError) when there is none.
  template <class... A>
  explicit AndroidJavaObject(std::string className, const A&... args)
      : ref_(Construct(std::move(className), {JavaValue(args)...})) {}

  // The reference to pass as an argument of another call.
  const JavaObjectRef& ref() const { return ref_; }

  // Calls instance method `method`; kinds as AndroidJavaClass::CallStatic.
  template <class R = void, class... A>
  R Call(const std::string& method, const A&... args) const {
    return java_detail::ResultAs<R>(Invoke(method, java_detail::ResultType<R>(), {JavaValue(args)...}));
  }

 private:
  static JavaObjectRef Construct(std::string className, const std::vector<JavaValue>& args);
  JavaValue Invoke(const std::string& method, JavaType result, const std::vector<JavaValue>& args) const;

  JavaObjectRef ref_;
};

}  // namespace engine
