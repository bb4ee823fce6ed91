/*
 * Turns a JSON script into classes and static methods on the simulator. LoadSimulatedSdk walks the
 * classes and gives each method entry to DefineMethod, which checks its shape, fixes the result
 * through ResultOf and registers a function holding that result and the answers. When the method
 * is called, that function turns the arguments into text, fills them into each answer with
 * Substitute and queues the answers on the current engine's PlatformMessages before returning the
 * result.
 */
#include "engine/android/simulated_sdk_script.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/android/platform_messages.h"

namespace engine {

namespace {

[[noreturn]] void Malformed(const std::string& where, const std::string& what) {
  throw std::invalid_argument("simulated SDK " + where + ": " + what);
}

// The result of `signature`'s kind that `value` writes down.
JavaValue ResultOf(const std::string& where, const std::string& signature, const nlohmann::json& value) {
  const std::string code = signature.substr(signature.rfind(')') + 1);
  if (code == "V") return JavaValue();
  if (code == "Z" && value.is_boolean()) return value.get<bool>();
  if (code == "I" && value.is_number_integer()) return value.get<int32_t>();
  if (code == "J" && value.is_number_integer()) return value.get<int64_t>();
  if (code == "D" && value.is_number()) return value.get<double>();
  if (code == "Ljava/lang/String;" && value.is_string()) return value.get<std::string>();
  // DefineMethod passes null when "result" is absent, so a String method without one answers a
  // null String, while a boolean or number method is malformed.
  if (code == "Ljava/lang/String;" && value.is_null()) return nullptr;
  Malformed(where, "\"result\" does not fit the result kind " + code);
}

// A null String, like an object, becomes empty text, so a placeholder naming it vanishes from the
// answer.
std::string ArgumentText(const JavaValue& arg) {
  switch (arg.type()) {
    case JavaType::Boolean:
      return arg.AsBool() ? "true" : "false";
    case JavaType::Int:
      return std::to_string(arg.AsInt());
    case JavaType::Long:
      return std::to_string(arg.AsLong());
    case JavaType::Double:
      return std::to_string(arg.AsDouble());
    case JavaType::String:
      return arg.AsString();
    case JavaType::Void:
    case JavaType::Object:
      return std::string();
  }
  return std::string();
}

// `text` with each "{n}" naming an argument replaced by it; other braces (JSON) stay as they are.
std::string Substitute(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    // One or two digits must stand between the braces, so "{}" and "{123}" stay as written and
    // std::stoul cannot overflow. In {"id":"{0}"} the first brace fails, its nearest '}' being 9
    // characters on, and is copied; the inner "{0}" is replaced.
    if (close != std::string::npos && close > i + 1 && close - i <= 3 &&
        text.find_first_not_of("0123456789", i + 1) == close) {
      const size_t index = std::stoul(text.substr(i + 1, close - i - 1));
      if (index < args.size()) {
        out += args[index];
        // Jumps to the closing brace; inserted text is not scanned again, so an argument that
        // itself reads "{1}" stays literal.
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

void DefineMethod(AndroidSimulator& simulator, const std::string& className, const std::string& key,
                  const nlohmann::json& method) {
  const std::string where = className + "." + key;
  const size_t open = key.find('(');
  // The name must not be empty, and the '(' needs a ')' after it, which ResultOf relies on to find
  // the result code.
  if (open == std::string::npos || open == 0 || key.find(')', open) == std::string::npos)
    Malformed(where, "a method is named by its name and JNI signature");
  if (!method.is_object()) Malformed(where, "a method is an object");
  const std::string signature = key.substr(open);
  const JavaValue result = ResultOf(where, signature, method.value("result", nlohmann::json()));
  std::vector<PlatformMessage> answers;
  for (const nlohmann::json& answer : method.value("answers", nlohmann::json::array())) {
    if (!answer.is_object() || !answer.value("target", nlohmann::json()).is_string() ||
        !answer.value("receiver", nlohmann::json()).is_string() ||
        !answer.value("text", nlohmann::json("")).is_string())
      Malformed(where, "an answer is {\"target\", \"receiver\", \"text\"} of texts");
    answers.push_back({answer["target"], answer["receiver"], answer.value("text", "")});
  }
  // The function keeps its own copies of the result and answers, as it may run after the script's
  // JSON is gone.
  simulator.DefineStaticMethod(
      className, key.substr(0, open), signature, [result, answers](const std::vector<JavaValue>& args) {
        std::vector<std::string> texts;
        for (const JavaValue& arg : args) texts.push_back(ArgumentText(arg));
        for (const PlatformMessage& answer : answers) {
          PlatformMessages::Current().Send(answer.target, answer.receiver, Substitute(answer.text, texts));
        }
        return result;
      });
}

}  // namespace

void LoadSimulatedSdk(AndroidSimulator& simulator, const nlohmann::json& script) {
  // A script that is no object and one without "classes" both become null here and fail the next
  // check.
  const nlohmann::json classes = script.is_object() ? script.value("classes", nlohmann::json()) : nlohmann::json();
  if (!classes.is_object()) Malformed("script", "it holds an object \"classes\"");
  for (const auto& [className, cls] : classes.items()) {
    if (!cls.is_object()) Malformed(className, "a class is an object");
    if (cls.value("lenient", false)) {
      simulator.DefineLenientClass(className);
    } else {
      simulator.DefineClass(className);
    }
    // Held in a local because items() refers to the object it walks rather than owning it.
    const nlohmann::json methods = cls.value("methods", nlohmann::json::object());
    if (!methods.is_object()) Malformed(className, "\"methods\" is an object");
    for (const auto& [key, method] : methods.items()) DefineMethod(simulator, className, key, method);
  }
}

}  // namespace engine
