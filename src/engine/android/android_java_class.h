// A handle to a Java class of the Android runtime, for calling its static methods. Making the
// handle looks the class up once; calls find the method by name and the JNI signature of the
// arguments and the expected result. Failures on the Java side (a missing class or method, an
// exception raised there) reach the caller as engine::AndroidJavaException. Main thread only.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/android/java_value.h"

namespace engine {

namespace java_detail {

template <class R>
constexpr JavaType ResultType() {
  if constexpr (std::is_void_v<R>) return JavaType::Void;
  if constexpr (std::is_same_v<R, bool>) return JavaType::Boolean;
  if constexpr (std::is_same_v<R, int32_t>) return JavaType::Int;
  if constexpr (std::is_same_v<R, int64_t>) return JavaType::Long;
  if constexpr (std::is_same_v<R, double>) return JavaType::Double;
  return JavaType::String;
}

template <class R>
R ResultAs(const JavaValue& result) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, bool>) {
    return result.AsBool();
  } else if constexpr (std::is_same_v<R, int32_t>) {
    return result.AsInt();
  } else if constexpr (std::is_same_v<R, int64_t>) {
    return result.AsLong();
  } else if constexpr (std::is_same_v<R, double>) {
    return result.AsDouble();
  } else {
    static_assert(std::is_same_v<R, std::string>, "unsupported result type of a Java call");
    return result.AsString();
  }
}

}  // namespace java_detail

class AndroidJavaClass {
 public:
  // Raises AndroidJavaException (java.lang.ClassNotFoundException) when the class is missing.
  explicit AndroidJavaClass(std::string className);

  const std::string& className() const { return class_name_; }

  // Calls static method `method` with `args` (bool, int32_t, int64_t, double, text or a Java
  // object's reference; null char pointers pass a null String) and returns its result as R:
  // void, bool, int32_t, int64_t, double or std::string (a null String reads as empty).
  template <class R = void, class... A>
  R CallStatic(const std::string& method, const A&... args) const {
    return java_detail::ResultAs<R>(Invoke(method, java_detail::ResultType<R>(), {JavaValue(args)...}));
  }

 private:
  JavaValue Invoke(const std::string& method, JavaType result, const std::vector<JavaValue>& args) const;

  std::string class_name_;
};

}  // namespace engine
