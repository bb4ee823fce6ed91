#include "engine/android/java_value.h"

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
  }
  return "V";
}

std::string JavaSignature(JavaType result, const std::vector<JavaValue>& args) {
  std::string signature = "(";
  for (const JavaValue& arg : args) signature += JavaTypeCode(arg.type());
  signature += ')';
  signature += JavaTypeCode(result);
  return signature;
}

}  // namespace engine
