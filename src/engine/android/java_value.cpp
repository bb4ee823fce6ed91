/*
 * Spells Java types, values and whole calls as JNI codes, each value's code feeding the signature
 * string by which a method is found.
 */
#include "engine/android/java_value.h"

#include <algorithm>

namespace engine {

std::string_view JavaTypeCode(JavaType type) {
  switch (type) {
    case JavaType::Void:
      return "V";
    case JavaType::Boolean:
      return "Z";
    case JavaType::Int:
      return "I";
    case JavaType::Long:
      return "J";
    case JavaType::Double:
      return "D";
    case JavaType::String:
      return "Ljava/lang/String;";
    case JavaType::Object:
      return "Ljava/lang/Object;";
  }
  return "V";
}

std::string JavaTypeCode(const JavaValue& value) {
  if (value.type() != JavaType::Object) return std::string(JavaTypeCode(value.type()));
  std::string code = "L" + value.AsObject().className + ";";
  // JNI writes class names with slashes: "java.util.HashMap" becomes "Ljava/util/HashMap;".
  std::replace(code.begin(), code.end(), '.', '/');
  return code;
}

// A String and a bool with a Void result give "(Ljava/lang/String;Z)V"; no arguments give "()V".
std::string JavaSignature(JavaType result, const std::vector<JavaValue>& args) {
  std::string signature = "(";
  for (const JavaValue& arg : args) signature += JavaTypeCode(arg);
  signature += ')';
  signature += JavaTypeCode(result);
  return signature;
}

}  // namespace engine
