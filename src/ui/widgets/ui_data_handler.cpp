/*
 * Keeps typed values in the bag and converts them when they are read: GetUIIntData and
 * GetUIStrData both go through TextOf, so an integer can be read from a stored text and the
 * reverse. GetUIData returns a copy that keeps its type.
 */
#include "ui/widgets/ui_data_handler.h"

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>

#include "ui/widgets/decimal_text.h"

namespace qv::QuorvanUI {

std::optional<UIDataHandler::Value> UIDataHandler::GetUIData(const std::string& key) const {
  const auto it = _uiDataMap.find(key);
  if (it == _uiDataMap.end()) return std::nullopt;
  return it->second;
}

std::string UIDataHandler::TextOf(const Value& value) {
  struct Visitor {
    std::string operator()(int64_t v) const { return std::to_string(v); }
    // This format drops trailing zeros: 3.0 becomes "3", which GetUIIntData accepts, while 2.5
    // stays "2.5" and makes it throw.
    std::string operator()(double v) const { return fmt::format("{:.15g}", v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const engine::LuaRef&) const { return {}; }
  };
  return std::visit(Visitor{}, value);
}

int UIDataHandler::GetUIIntData(const std::string& key) const {
  const auto it = _uiDataMap.find(key);
  if (it == _uiDataMap.end()) return 0;
  const std::string text = TextOf(it->second);
  const std::optional<int64_t> number = ParseDecimal(text);
  if (!number) throw std::invalid_argument("Input string was not in a correct format: \"" + text + "\"");
  // Tested in 64 bits before the cast, so 2147483648 throws instead of being narrowed.
  if (*number < INT32_MIN || *number > INT32_MAX) throw std::out_of_range("Value was too large or too small: " + text);
  return static_cast<int>(*number);
}

std::string UIDataHandler::GetUIStrData(const std::string& key) const {
  const auto it = _uiDataMap.find(key);
  return it == _uiDataMap.end() ? std::string() : TextOf(it->second);
}

void UIDataHandler::ClearUIData(const std::string& key) {
  // A value stored under the empty key can therefore only be removed together with all the others.
  if (key.empty())
    _uiDataMap.clear();
  else
    _uiDataMap.erase(key);
}

}  // namespace qv::QuorvanUI
