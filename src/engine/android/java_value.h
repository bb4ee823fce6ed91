// Values that cross the Java bridge, typed as the Java side sees them, and the JNI-style
// method signatures ("(Ljava/lang/String;Z)V") by which methods are found.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class JavaType { Void, Boolean, Int, Long, Double, String, Object };

// A reference to a Java object that lives on the Java side (for example a java.util.HashMap),
// passed as an argument by reference.
struct JavaObjectRef {
  int64_t id = 0;
  std::string className;  // "java.util.HashMap"
  friend bool operator==(const JavaObjectRef&, const JavaObjectRef&) = default;
};

// One argument or result: void, boolean, int, long, double, a String that may be null, or a
// reference to a Java object.
class JavaValue {
 public:
  JavaValue() = default;  // void
  // Only a real bool: pointers must not turn into booleans on the way.
  template <class B>
  requires std::same_as<B, bool> JavaValue(B v) : value_(v) {}
  JavaValue(int32_t v) : value_(v) {}
  JavaValue(int64_t v) : value_(v) {}
  JavaValue(double v) : value_(v) {}
  JavaValue(std::string v) : value_(std::optional<std::string>(std::move(v))) {}
  JavaValue(std::string_view v) : value_(std::optional<std::string>(std::string(v))) {}
  // A null pointer is a null String.
  JavaValue(const char* v) : value_(v ? std::optional<std::string>(v) : std::nullopt) {}
  JavaValue(std::nullptr_t) : value_(std::optional<std::string>()) {}
  JavaValue(JavaObjectRef object) : value_(std::move(object)) {}

  JavaType type() const { return static_cast<JavaType>(value_.index()); }
  bool isNull() const { return type() == JavaType::String && !std::get<Text>(value_).has_value(); }
  // The value as T; a value of another type raises std::bad_variant_access. A null String
  // reads as the empty text.
  bool AsBool() const { return std::get<bool>(value_); }
  int32_t AsInt() const { return std::get<int32_t>(value_); }
  int64_t AsLong() const { return std::get<int64_t>(value_); }
  double AsDouble() const { return std::get<double>(value_); }
  std::string AsString() const { return std::get<Text>(value_).value_or(std::string()); }
  const JavaObjectRef& AsObject() const { return std::get<JavaObjectRef>(value_); }

  friend bool operator==(const JavaValue&, const JavaValue&) = default;

 private:
  using Text = std::optional<std::string>;  // empty: a null String
  // Alternatives in the order of JavaType.
  std::variant<std::monostate, bool, int32_t, int64_t, double, Text, JavaObjectRef> value_;
};

// The JNI code of a type: "V", "Z", "I", "J", "D" or "Ljava/lang/String;"; objects have the
// code of their class ("Ljava/util/HashMap;") and "Ljava/lang/Object;" here.
std::string_view JavaTypeCode(JavaType type);
// The JNI code of a value's type; for objects that of their class.
std::string JavaTypeCode(const JavaValue& value);
// "(" + parameter codes + ")" + result code.
std::string JavaSignature(JavaType result, const std::vector<JavaValue>& args);

// A Java exception raised through the bridge: the Java class of the exception and its message.
class AndroidJavaException : public std::runtime_error {
 public:
  AndroidJavaException(std::string javaClass, const std::string& message)
      : std::runtime_error(javaClass + ": " + message), java_class_(std::move(javaClass)) {}
  const std::string& javaClass() const { return java_class_; }

 private:
  std::string java_class_;
};

}  // namespace engine
